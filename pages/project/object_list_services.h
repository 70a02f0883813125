#pragma once
// What the project page's object lists reach of the program: the question
// before deleting, the objects' property dialogs, the folder dialog, the
// folders a search starts in, editor windows and stickie notes. An unset
// one makes its command do nothing.

#include <functional>
#include <string>

#include "editor/objects/object_commands.h"

class DatabaseObject;

struct ObjectListServices {
  ObjectQuestion askDelete;
  ObjectPropertiesEditor editProperties;
  // The chosen folder, empty when cancelled.
  std::function<std::wstring(const std::wstring& title, const std::wstring& start)> browseFolder;
  std::function<std::wstring()> projectRootPath;
  std::function<std::wstring()> documentsFolder;
  // An editor window of the profile kind (1 arrangement, 4 sound) on the
  // object.
  std::function<void(DatabaseObject* object, int kind)> openInWindow;
  std::function<void(DatabaseObject* object)> openStickieNote;
};
