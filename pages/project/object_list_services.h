#pragma once
// What the project page's object lists reach of the program: the question
// before deleting, the objects' property dialogs, the folder dialog, the
// folders a search starts in, editor windows and stickie notes. An unset
// one makes its command do nothing.

#include <functional>
#include <string>
#include <vector>

#include "core/refs/object_ref.h"
#include "editor/objects/object_commands.h"

class DatabaseObject;

struct ObjectListServices {
  ObjectQuestion askDelete;
  ObjectPropertiesEditor editProperties;
  // The chosen folder, empty when cancelled.
  std::function<std::wstring(const std::wstring& title, const std::wstring& start)> browseFolder;
  std::function<std::wstring()> projectRootPath;
  std::function<std::wstring()> documentsFolder;
  // An editor window of the object's kind (an arrangement's, a sound's)
  // showing it, brought forward. Called without the project lock.
  std::function<void(const ObjectRef& object)> openInWindow;
  std::function<void(DatabaseObject* object)> openStickieNote;
  // The properties of a new arrangement copy, not yet in the tree, which
  // the user names there; true for OK. Called without the project lock.
  std::function<bool(const ObjectRef& copy)> editArrangementCopy;
  // Where the plug-in search folder dialog starts, and the search of the
  // missing plug-in mappings among the objects in a folder.
  std::function<std::wstring()> pluginBrowsePath;
  std::function<void(const std::vector<DatabaseObject*>& objects, const std::wstring& folder)> searchMissingPlugins;
  // The files of all the project's missing plug-in mappings looked for in
  // the plug-in scan folders, with the wait cursor.
  std::function<void(LockToken& token, DatabaseObject& project)> searchProjectMissingPlugins;
};
