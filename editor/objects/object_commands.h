#pragma once
// The commands the object lists offer on the objects of a project tree:
// Delete with its confirmation, Move to New Folder and Sort Alphabetically.
// They change the tree directly under the exclusive project lock and are
// not undoable. No lock is held while a question or a dialog runs: the
// objects are found again through the selection's watched references.

#include <functional>
#include <string>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "gui/views/object_list_view.h"

class DatabaseObject;

// Asks a yes/no question with a caption; true for Yes.
using ObjectQuestion = std::function<bool(const std::wstring& caption, const std::wstring& text)>;
// Runs the property dialog of the object (the project or root first);
// true when it was accepted.
using ObjectPropertiesEditor = std::function<bool(const ObjectRef& root, const ObjectRef& object)>;

struct DeleteQuestion {
  std::wstring caption;
  std::wstring text;
};

// The confirmation of deleting the selection: names one object, or counts
// the selected objects and the children coming with them, and warns of
// links and events that lose their target and of sounds whose unsaved
// changes are lost.
DeleteQuestion PlanDeleteQuestion(const LockToken& token, const SelectedObjectList& selection);

// Removes the selected objects that still exist; an entry without its
// children first hands them to its parent, at the object's place.
void RemoveSelectedObjects(LockToken& token, const SelectedObjectList& selection);

// Asks, then removes the selection; false when nothing was asked or the
// answer was No.
bool DeleteObjects(const SelectedObjectList& selection, const ObjectQuestion& ask);

// Sorts the selected objects of each parent by name (case-insensitive over
// the shorter length, then the shorter name first) among their places.
void SortObjectsAlphabetically(LockToken& token, const SelectedObjectList& selection);

// Moves the selected objects into the folder, which takes the first one's
// place; objects already inside the folder stay where they are.
void MoveIntoFolder(LockToken& token, const SelectedObjectList& selection, DatabaseObject& folder);

// A new folder "New folder", named in its property dialog; on OK it takes
// the place of the first selected object and the selection moves into it.
// The folder, or none when the dialog was cancelled or the objects vanished.
DatabaseObject* MoveObjectsToNewFolder(const SelectedObjectList& selection, const ObjectPropertiesEditor& edit);

// Destroys an object that was never attached, or detaches and destroys it.
void DiscardObject(LockToken& token, DatabaseObject* object, DatabaseObject* projectRoot);
