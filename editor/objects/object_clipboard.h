#pragma once
// Copy, Cut and Paste of the object lists: copies of the selected objects
// kept in the application's clipboard folder and pasted from there. They
// change the object tree directly under the exclusive lock (no undo).

#include "core/project_lock.h"
#include "editor/objects/object_commands.h"
#include "gui/views/object_list_view.h"

class DatabaseObject;

// Empties the clipboard folder and fills it with copies of the selection
// (with their descendants where an entry covers them), links between the
// copies pointing at the copies.
void CopyObjects(LockToken& token, const SelectedObjectList& selection, DatabaseObject& clipboardFolder);
// Copies, and deletes once confirmed when other objects link to the cut
// ones; the caller's exclusive hold is released while the question is
// asked and taken again, and the selection found again afterwards.
void CutObjects(LockToken& token, const SelectedObjectList& selection, DatabaseObject& clipboardFolder,
                const ObjectQuestion& ask);
// Copies of the clipboard folder's objects under the target, before
// `before` (none: at the end); the clipboard keeps its content.
void PasteObjects(LockToken& token, DatabaseObject& clipboardFolder, DatabaseObject& target, DatabaseObject* before);
