/*
 * Shows the project's content tree and turns double clicks, keys and menu choices into commands.
 * Keys and the context menu meet in ExecuteCommand, which handles the content commands itself and
 * passes other ids to the shared object commands. Most commands act on the focus object, while the
 * missing-sound search needs the menu's selection. Dialogs and menus run without the project lock,
 * so objects are carried across them in ObjectRefs and looked up again under a new lock.
 */
#include "pages/project/content_list.h"

#include <vector>

#include "app/plugins/missing_file_search.h"
#include "editor/objects/object_commands.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "pages/frame/project_window_frame.h"
#include "pages/project/content_commands.h"
#include "pages/project/content_panel.h"
#include "pages/project/page_context_menu.h"

namespace {

// Accepts null, so callers can pass a focus object or a reference's target unchecked.
bool Opens(const DatabaseObject* object) {
  return object != nullptr &&
         (object->GetType() == ObjectType::Arrangement || object->GetType() == ObjectType::Sound);
}

bool HasFailedLoad(const DatabaseObject* object) {
  return object->GetType() == ObjectType::Sound && object->IsMissing();
}

// Counts only entries whose object still exists. The two type flags are overwritten by each object
// and so mean something only when count is 1: an arrangement followed by a folder gives count 2
// and arrangement false.
ContentSelectionFacts FactsOf(const SelectedObjectList& selection) {
  ContentSelectionFacts facts;
  for (const auto& entry : selection) {
    const DatabaseObject* object = entry->Get();
    if (object == nullptr) continue;
    ++facts.count;
    if (HasFailedLoad(object)) ++facts.missingSounds;
    facts.arrangement = object->GetType() == ObjectType::Arrangement;
    facts.sound = object->GetType() == ObjectType::Sound;
  }
  return facts;
}

std::vector<DatabaseObject*> ObjectsOf(const SelectedObjectList& selection) {
  std::vector<DatabaseObject*> objects;
  for (const auto& entry : selection)
    if (DatabaseObject* o = entry->Get()) objects.push_back(o);
  return objects;
}

}  // namespace

ContentList::ContentList() : ProjectPanelList(kTypeMask) {}

// The mask covers the object and what it holds. Meeting either type keeps the folders that lead to
// an arrangement or sound; the exact comparison keeps folders whose mask is Folder alone, and
// drops one that holds other types but neither of these.
bool ContentList::IncludeObject(const LockToken&, DatabaseObject* object) {
  const TypeMask t = object->GetTypeMaskWithSelf();
  return t.Meets(TypeMask::Of(ObjectType::Arrangement, ObjectType::Sound)) || t == TypeMask::Of(ObjectType::Folder);
}

bool ContentList::OnRowDoubleClick(ObjectRef& object, std::int32_t) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  auto* o = static_cast<DatabaseObject*>(object.Get());
  if (Opens(o)) OpenEditor(o);
  return true;
}

bool ContentList::OnKey(int virtualKey, int keyFlags) {
  using namespace panel_key;
  using namespace content_command;
  // Repeats and releases go to the base list, so holding Delete or Enter runs the command once.
  if ((keyFlags & (kRepeat | kRelease)) != 0) return ObjectListView::OnKey(virtualKey, keyFlags);
  const int modifiers = keyFlags & (kShift | kCtrl | kAlt);
  // Keypad Enter is left to the base list. The main Enter key is consumed here with any modifiers,
  // even combinations such as Ctrl+Shift that run nothing.
  if (virtualKey == kReturnKey && (keyFlags & kKeypad) == 0) {
    if (modifiers == 0) ExecuteCommand(kOpenEditor, nullptr);
    if (modifiers == kCtrl) ExecuteCommand(kOpenEditorInWindow, nullptr);
    if (modifiers == kAlt) ExecuteCommand(kProperties, nullptr);
    return true;
  }
  if (virtualKey == kDeleteKey && modifiers == 0) {
    DeleteSelectedRows();
    return true;
  }
  if (virtualKey == kNKey && modifiers == kAlt) return ExecuteCommand(kStickieNote, nullptr);
  return ObjectListView::OnKey(virtualKey, keyFlags);
}

bool ContentList::ShowContextMenu(Point point) {
  SelectedObjectList selection;
  ContentSelectionFacts facts;
  {
    // The lock covers only the gathering of the selection and its facts; it is released before the
    // menu opens and waits for the user.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    GetSelectedObjects(hold, selection, false);
    facts = FactsOf(selection);
  }
  if (facts.count == 0) return true;
  const int chosen = ShowPageMenuAt(*this, point, [&facts](MenuBuilder& menu) { BuildContentContextMenu(menu, facts); });
  // Ids that neither this list nor the object commands know are routed onwards.
  if (chosen != 0 && !ExecuteCommand(chosen, &selection)) RouteCommand(chosen);
  // The selection's references are let go under the lock, not when the function returns.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  selection.clear();
  return true;
}

bool ContentList::ExecuteCommand(int commandId, const SelectedObjectList* selection) {
  using namespace content_command;
  switch (commandId) {
    case kSearchMissingSounds:
      // A call from a key has no selection; the command then does nothing but still counts as
      // handled.
      if (selection != nullptr) SearchMissingSounds(*selection);
      return true;
    case kUniqueCopy:
      NewArrangementCopy(ArrangementCopyKind::Unique);
      return true;
    case kPhantomCopy:
      NewArrangementCopy(ArrangementCopyKind::Phantom);
      return true;
    case kTrackCopy:
      NewArrangementCopy(ArrangementCopyKind::Tracks);
      return true;
    case kOpenEditor: {
      // The lock is held through OpenEditor because the focus object is passed on as a plain
      // pointer.
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      DatabaseObject* object = FocusObject();
      if (Opens(object)) OpenEditor(object);
      return true;
    }
    case kOpenEditorInWindow:
      OpenFocusObjectInWindow();
      return true;
    default:
      return ExecuteObjectCommand(commandId, selection);
  }
}

void ContentList::OpenEditor(DatabaseObject* object) {
  if (ProjectWindowFrame* frame = FindProjectWindowFrame(this)) frame->RequestShow(object, false);
}

void ContentList::OpenFocusObjectInWindow() {
  const ObjectListServices* services = Services();
  if (services == nullptr || !services->openInWindow) return;
  // The reference carries the focus object from the locked lookup to the unlocked call.
  ObjectRef object;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    DatabaseObject* focus = FocusObject();
    if (!Opens(focus)) return;
    object.Set(focus);
  }
  // The window is made and laid out without the lock held.
  services->openInWindow(object);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  object.Reset();
}

// Makes the copy under the exclusive lock, lets the user edit it unlocked, then places or discards
// it under a second exclusive lock. The kind plays no part until the placing.
void ContentList::NewArrangementCopy(ArrangementCopyKind kind) {
  const ObjectListServices* services = Services();
  if (services == nullptr || !services->editArrangementCopy) return;
  ObjectRef source;
  ObjectRef copy;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    DatabaseObject* focus = FocusObject();
    if (focus == nullptr || focus->GetType() != ObjectType::Arrangement) return;
    source.Set(focus);
    copy.Set(MakeArrangementCopy(hold, *static_cast<Arrangement*>(focus)));
  }
  const bool accepted = services->editArrangementCopy(copy);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  auto* made = static_cast<Arrangement*>(copy.Get());
  auto* from = static_cast<Arrangement*>(source.Get());
  if (made != nullptr) {
    // A source that has lost its parent has no place in the tree to put the copy beside, so this
    // ends like a cancelled dialog.
    if (accepted && from != nullptr && from->GetParent() != nullptr) {
      PlaceArrangementCopy(hold, *from, *made, kind);
      // The rows are rebuilt first so that the new arrangement has a row to select.
      RefreshRows();
      SelectObject(made);
    } else {
      DiscardObject(hold, made, SubjectProject());
    }
  }
  // Both references are released while the second lock is still held.
  source.Reset();
  copy.Reset();
}

void ContentList::SearchMissingSounds(const SelectedObjectList& selection) {
  const ObjectListServices* services = Services();
  if (services == nullptr || !services->browseFolder) return;
  std::wstring start;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (const DatabaseObject* project = SubjectProject()) start = static_cast<const Project*>(project)->GetFilePath();
  }
  // The browser starts at the project's file path, else at the project root path, else in the
  // documents folder; each fallback is asked only while start is still empty.
  if (start.empty() && services->projectRootPath) start = services->projectRootPath();
  if (start.empty() && services->documentsFolder) start = services->documentsFolder();
  const std::wstring folder = services->browseFolder(L"Sound File Search Folder", start);
  // An empty folder means that none was chosen.
  if (folder.empty()) return;
  std::vector<DatabaseObject*> objects;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    // The pointers are collected only after the folder dialog, so objects that vanished while it
    // was open drop out.
    objects = ObjectsOf(selection);
  }
  SearchMissingSoundFilesInFolder(objects, folder);
}
