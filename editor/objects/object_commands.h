#pragma once
// The object lists' commands on database objects: delete with its
// confirmation, copy, cut and paste through the application's clipboard
// folder, and sorting by name. They change the object tree directly under
// the exclusive lock (no undo).

#include <functional>
#include <string>

#include "core/project_lock.h"

class DatabaseObject;
class ObjectLinkList;

// A Yes/No question (the caller's dialog, Yes 6 and No 7); true for Yes.
// Asked with the project lock released.
using ObjectQuestion = std::function<bool(const std::wstring& caption, const std::wstring& text)>;

struct DeleteConfirmation {
  std::wstring caption;
  std::wstring text;
};
// The question for entries objects and subtreeChildren descendants, with
// the name when there is one object; links says whether anything links to
// them; unsavedSounds the count of sounds with unsaved changes (the name
// of the last one).
DeleteConfirmation MakeDeleteConfirmation(int entries, int subtreeChildren, const std::wstring& name, bool links,
                                          int unsavedSounds, const std::wstring& unsavedName);

// Asks, then deletes; an entry without its subtree leaves its children to
// its parent at its place.
void DeleteObjects(const ObjectLinkList& selection, const ObjectQuestion& ask);
void CopyObjects(LockToken& token, const ObjectLinkList& selection, DatabaseObject& clipboardFolder);
// Copies, and deletes once confirmed when other objects link to the cut
// ones; the caller's exclusive hold is released while the question is
// asked and taken again, and the selection found again afterwards.
void CutObjects(LockToken& token, const ObjectLinkList& selection, DatabaseObject& clipboardFolder,
                const ObjectQuestion& ask);
// Copies of the clipboard folder's objects under the target, before
// `before` (none: at the end); the clipboard keeps its content.
void PasteObjects(LockToken& token, DatabaseObject& clipboardFolder, DatabaseObject& target, DatabaseObject* before);
void SortObjectsAlphabetically(LockToken& token, const ObjectLinkList& selection);
