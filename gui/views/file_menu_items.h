#pragma once
// The File menu's commands for the object a page or editor shows: the start
// page's commands when no project object is shown, the project's commands,
// or the editor commands of an arrangement, a sound or a sequence, with the
// items that cannot apply greyed. Other objects add nothing.

#include "core/project_lock.h"

class DatabaseObject;
class MenuBuilder;
class Sound;

// What the grey rules read from outside the object model.
class FileMenuFacts {
 public:
  virtual ~FileMenuFacts() = default;
  // Some project is open in the program.
  virtual bool AnyProjectOpen() = 0;
  // The playback engine holds a current arrangement.
  virtual bool EngineHoldsArrangement() = 0;
  // The sound's selected time range is not empty.
  virtual bool HasTimeSelection(const Sound& sound) = 0;
};

void AddFileMenuItems(MenuBuilder& menu, const LockToken& token, DatabaseObject* object, FileMenuFacts& facts);
