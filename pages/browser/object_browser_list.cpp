/*
 * Shows one folder of a project as a list of rows below a path header, and turns clicks, keys,
 * menus and drops on either into edits of the project. The current folder is the inherited
 * subject: browsing replaces it, and it falls back to the project of the frame's current page when
 * it is destroyed or the page changes. Menu choices pass through RunChosen or
 * ExecuteObjectCommand, while keys often call the same helpers directly. Dialogs, menus and editor
 * windows run without the project lock, so objects are kept in references meanwhile and looked up
 * again once the lock is retaken.
 */
#include "pages/browser/object_browser_list.h"

#include <algorithm>
#include <memory>

#include "editor/objects/object_clipboard.h"
#include "editor/objects/object_commands.h"
#include "gui/bitmap/bitmap.h"
#include "gui/scrolling/scroll_input.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/drag_helper.h"
#include "gui/widgets/widget_event.h"
#include "gui/windows/menu_builder.h"
#include "gui/windows/popup_menu.h"
#include "model/objects/object_factory.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"
#include "pages/frame/project_window_frame.h"
#include "pages/project/page_context_menu.h"
#include "pages/project/page_menu.h"
#include "pages/browser/button_roundness.h"

using namespace object_browser_command;

namespace {

constexpr int kBackspace = 0x08;
constexpr int kReturn = 0x0D;
constexpr int kDeleteKey = 0x2E;
// Masks out the repeat, release and keypad flags, so that OnKey can compare the rest for an exact
// combination of modifiers.
constexpr int kModifiers = kKeyShift | kKeyCtrl | kKeyAlt;
// Four whole notes of a new tick-based arrangement's loop and punch.
constexpr std::int64_t kNewArrangementTicks = 262144;
// The path header: the icon and the name 4 pixels in, the stickie-note
// mark 6 pixels after the name.
constexpr std::int32_t kHeaderInset = 4;
constexpr std::int32_t kNoteMarkGap = 6;

// The types of New Folder ... New Parameter, in command order.
constexpr ObjectType kNewObjectTypes[] = {ObjectType::Folder,     ObjectType::Arrangement,      ObjectType::Sound,
                                          ObjectType::DeviceMap,  ObjectType::DeviceDefinition, ObjectType::Preset,
                                          ObjectType::Parameter};

void AddNewObjectItems(MenuBuilder& menu) {
  menu.AddItemText(kNewFolder, L"New Folder...");
  menu.AddSeparator();
  const wchar_t* texts[] = {L"New Arrangement...",       L"New Sound...", L"New Device Mapping...",
                            L"New Device Definition...", L"New Preset...", L"New Parameter..."};
  // The ids run on from kNewFolder in the order of kNewObjectTypes, which ExecuteObjectCommand
  // indexes by the same offset: the fourth text, New Device Definition, gets kNewFolder + 4, and
  // entry 4 of the table is DeviceDefinition. Texts, ids and table have to change together.
  for (int i = 0; i < 6; ++i) menu.AddItemText(kNewFolder + 1 + i, texts[i]);
}

// The object must not be null. These are the types that open in an editor window; a double click
// on any other type edits its properties instead.
bool IsEditable(const DatabaseObject* object) {
  const ObjectType type = object->GetType();
  return type == ObjectType::Sequence || type == ObjectType::Arrangement || type == ObjectType::Sound;
}

// Climbs the parents starting from `of` itself, so an object counts as its own ancestor. Header
// drops rely on this to keep a folder from being attached inside its own sub-tree.
bool IsSelfOrAncestorOf(const DatabaseObject* object, const DatabaseObject* of) {
  for (const DatabaseObject* up = of; up != nullptr; up = up->GetParent())
    if (up == object) return true;
  return false;
}

// An empty selection gives no target; none gives the fallback.
DatabaseObject* TargetOf(const SelectedObjectList* selection, DatabaseObject* fallback) {
  if (selection == nullptr) return fallback;
  // Only the first selected object counts, and its reference can yield null, so callers have to
  // check the result even for a selection with entries.
  return selection->empty() ? nullptr : selection->front()->Get();
}

// Where a new object goes: into the target, except that an arrangement
// lives only in a folder or the project, so beside any other target it
// goes right after it.
struct NewObjectPlace {
  DatabaseObject* parent = nullptr;
  DatabaseObject* before = nullptr;
};
NewObjectPlace PlaceOfNewObject(ObjectType type, DatabaseObject* target) {
  if (target == nullptr) return {};
  const ObjectType holder = target->GetType();
  // An arrangement aimed at a sound that is the second of three children goes into the sound's
  // parent, before the third child. If the sound is the last child, `before` is null and the
  // arrangement is appended. A target without a parent is used as the holder itself, since nothing
  // can go beside it.
  if (type != ObjectType::Arrangement || holder == ObjectType::Folder || holder == ObjectType::Project ||
      target->GetParent() == nullptr)
    return {target, nullptr};
  return {target->GetParent(), target->NextSibling()};
}

}  // namespace

bool ObjectBrowserList::InHeader(const WidgetEvent& event) const {
  // The right and bottom edges are exclusive, so a header at x 5 with width 100 takes x from 5 to
  // 104.
  return event.x >= header_.x && event.x < header_.Right() && event.y >= header_.y && event.y < header_.Bottom();
}

ObjectBrowserList::ObjectBrowserList(ObjectBrowserServices services) : services_(std::move(services)) {
  id = kElementId;
  list.id = kListId;
  list.multiSelect = true;
  acceptForeignDrags = true;
  acceptFiles = true;
  menuButton_.Init(kMenuButtonId, this);
  menuButton_.SetFaceKind(0);
  menuButton_.image = &ProgramSkin().dropArrow[0];
  menuButton_.acceptsRightClick = true;
  // Gives the list its first subject. There is none yet, so this takes the same path as losing one
  // and asks for the frame's project; services_ has to be set by now because that lookup reads
  // mainFrame.
  OnSubjectDestroyed();
}

ObjectBrowserList::~ObjectBrowserList() {
  // Both listeners call back through a plain pointer to this list, so they are closed before its
  // members go away.
  layoutListener_.Close();
  frameListener_.Close();
  menuButton_.Detach();
}

// The token is not read; it makes the caller show that it holds the project lock. The result is
// null without a frame, a current page or a project.
DatabaseObject* ObjectBrowserList::FrameProject(const LockToken&) {
  ProjectWindowFrame* frame = FindProjectWindowFrame(this, services_.mainFrame);
  ProjectPage* page = frame != nullptr ? frame->CurrentPage() : nullptr;
  return page != nullptr ? page->GetProject() : nullptr;
}

void ObjectBrowserList::FollowFrameProject() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  DatabaseObject* target = FrameProject(hold);
  DatabaseObject* now = GetSubject(hold);
  // A current folder anywhere inside the frame's project stays, so a page change within one
  // project does not throw the user back to the top level. When the page has no project, the null
  // target clears the list.
  if (now != nullptr && now->GetProject() == target) return;
  SetObject(hold, target);
}

void ObjectBrowserList::OnSubjectDestroyed() {
  ObjectListView::OnSubjectDestroyed();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  // The subject is tested again after the base class has run, and only a list still without one
  // moves to the project. With no project to show, it stays empty.
  if (GetSubject(hold) == nullptr)
    if (DatabaseObject* project = FrameProject(hold)) SetObject(hold, project);
}

void ObjectBrowserList::OnSubjectModifiedChanged() { InvalidateHeader(); }

void ObjectBrowserList::OnShown(bool shown) {
  ObjectListView::OnShown(shown);
  if (!shown) {
    // A hidden list follows no signals, and calls already queued are dropped too, so that no
    // layout or project change runs after hiding.
    for (SignalCallback* listener : {&layoutListener_, &frameListener_}) {
      listener->DisconnectFromAll();
      listener->CancelPending();
    }
    return;
  }
  if (services_.buttonStyleChanged != nullptr) layoutListener_.ConnectTo(*services_.buttonStyleChanged);
  if (ProjectWindowFrame* frame = FindProjectWindowFrame(this, services_.mainFrame))
    frameListener_.ConnectTo(frame->PageChanged);
  // Signals sent while the list was hidden were missed, so the layout and the project are brought
  // up to date here, after the listeners are connected.
  OnResized();
  FollowFrameProject();
}

void ObjectBrowserList::OnFocusChanged(bool) {
  if (Widget* parent = Parent()) parent->InvalidateAll();
}

void ObjectBrowserList::OnResized() {
  // This method is also the layout listener's callback, so a layout still queued would only repeat
  // the work done here.
  layoutListener_.CancelPending();
  const std::int32_t B = services_.buttonSize ? services_.buttonSize() : 21;
  // With the default B of 21 the margin is 105 / 18 = 5. The header then covers y 5 to 31 (height
  // 27), and the list starts at 27 + 10 = 37 with a height of r.height - 42, which leaves 5 pixels
  // below it. Changing the header's height means changing the list's rectangle as well.
  const std::int32_t m = B * 5 / 18;
  const Rect& r = RectRef();
  header_ = {m, m, std::max(0, r.width - 2 * m), B + 6};
  menuButton_.SetFaceVariant(ButtonRoundnessFrom(services_.buttonRoundness));
  // The second rectangle is the first one grown by a pixel on each side.
  menuButton_.SetFaceRect({r.width - m - B - 3, m + 3, B, B}, {r.width - m - B - 4, m + 2, B + 2, B + 2});
  ObjectListView::OnResized();
  // Set after the base class has handled the resize, so that the rectangle below the header is the
  // one that stands. The max calls keep a very small window from giving negative sizes.
  list.SetRect({m, B + 6 + 2 * m, std::max(0, r.width - 2 * m), std::max(0, r.height - B - 6 - 3 * m)});
  RefreshRows();
}

DatabaseObject* ObjectBrowserList::FocusObject() const {
  const auto& rows = list.Rows();
  const std::int32_t row = list.FocusRow();
  // Covers both a list without a focused row and a row number past the end of the rows.
  if (row < 0 || row >= static_cast<std::int32_t>(rows.size())) return nullptr;
  return static_cast<DatabaseObject*>(rows[static_cast<std::size_t>(row)].data);
}

void ObjectBrowserList::FocusInnermost() {
  // Follows the chain of focus children down to its end, so the focus returns to the widget that
  // last had it inside this list rather than to the container.
  Widget* focus = this;
  while (focus->FocusChild() != nullptr) focus = focus->FocusChild();
  focus->SetFocus();
}

void ObjectBrowserList::Browse(DatabaseObject* object) {
  // A null target, such as an empty selection gives, leaves the current folder as it is.
  if (object == nullptr) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  SetObject(hold, object);
  InvalidateHeader();
}

bool ObjectBrowserList::ClipboardHoldsObjects() const {
  DatabaseObject* folder = services_.clipboardFolder ? services_.clipboardFolder() : nullptr;
  return folder != nullptr && folder->GetFirstChild() != nullptr;
}

void ObjectBrowserList::BuildBrowserMenu(MenuBuilder& menu) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  DatabaseObject* now = GetSubject(hold);
  menu.AddItemText(kCommandGoToProject, L"Go To Project Object");
  menu.AddItemText(kCommandGoToParent, L"Go Up One Level");
  menu.AddSeparator();
  menu.BeginSubMenuText(L"Add New Object");
  // The submenu itself is added in either case, but stays empty when there is no folder to create
  // anything in.
  if (now != nullptr) AddNewObjectItems(menu);
  menu.EndSubMenu();
  menu.AddSeparator();
  menu.AddItemText(kSelectAll, L"Select All");
  menu.AddItemText(kPasteIntoFolder, L"Paste");
  menu.AddSeparator();
  menu.AddItemText(kFolderProperties, L"&Properties");
  menu.AddItemText(kFolderStickieNote, L"Stickie &Note");
  if (now == nullptr) {
    // Disables the ids as one numeric range, so an item added to this menu is covered only if its
    // id lies between these two.
    for (int id = kCommandGoToProject; id <= kFolderStickieNote; ++id) menu.EnableItem(id, false);
    return;
  }
  if (now->GetType() == ObjectType::Project)
    for (int id : {kCommandGoToProject, kCommandGoToParent}) menu.EnableItem(id, false);
  if (now->GetFirstChild() == nullptr) menu.EnableItem(kSelectAll, false);
  if (!ClipboardHoldsObjects()) menu.EnableItem(kPasteIntoFolder, false);
}

void ObjectBrowserList::BuildContextMenu(MenuBuilder& menu, const SelectedObjectList& selection) {
  const std::size_t count = selection.size();
  // Becomes true if at least one selected object with a parent can be edited. With several objects
  // the editor item is disabled anyway, so this matters for a single one.
  bool editable = false;
  for (const auto& entry : selection)
    if (const DatabaseObject* object = entry->Get(); object != nullptr && object->GetParent() != nullptr)
      editable = editable || IsEditable(object);
  menu.AddItemText(kGoToFolder, L"Go To Folder");
  menu.AddSeparator();
  menu.AddItemText(kOpenEditorWindow, L"Open Editor in &Window");
  menu.AddSeparator();
  menu.BeginSubMenuText(L"Insert New Object");
  if (count <= 1) AddNewObjectItems(menu);
  menu.EndSubMenu();
  menu.AddSeparator();
  menu.AddItemText(kCut, L"Cut");
  menu.AddItemText(kCopy, L"Copy");
  menu.AddItemText(kPaste, L"Paste");
  menu.AddItemText(kDelete, L"&Delete");
  menu.AddSeparator();
  menu.AddItemText(kSortAlphabetically, L"&Sort Alphabetically");
  menu.AddSeparator();
  menu.AddItemText(kProperties, L"&Properties");
  menu.AddItemText(kStickieNote, L"Stickie &Note");
  if (count > 1 || !editable) menu.EnableItem(kOpenEditorWindow, false);
  if (!ClipboardHoldsObjects()) menu.EnableItem(kPaste, false);
  if (count < 2) menu.EnableItem(kSortAlphabetically, false);
  if (count > 1)
    for (int id : {kGoToFolder, kProperties, kStickieNote}) menu.EnableItem(id, false);
}

// A null selection stands for the current folder, while an empty one stands for no target at all.
// Cut, copy, delete and sort need a selection and do nothing for null, yet still return true,
// because the result tells whether the id is known and not whether anything changed.
bool ObjectBrowserList::ExecuteObjectCommand(int commandId, const SelectedObjectList* selection) {
  DatabaseObject* clipboard = services_.clipboardFolder ? services_.clipboardFolder() : nullptr;
  // The shared lock is released when the lambda returns, before the command runs, because the
  // commands take the lock themselves, some of them exclusively.
  const auto target = [&] {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    return TargetOf(selection, GetSubject(hold));
  };
  if (commandId >= kNewFolder && commandId <= kNewParameter) {
    // The range check above keeps the index inside the table: kNewFolder, 32834, gives 0 and
    // kNewParameter, 32840, gives 6, the last entry.
    InsertNewObject(selection, kNewObjectTypes[commandId - kNewFolder]);
    return true;
  }
  switch (commandId) {
    case kGoToFolder:
      Browse(target());
      return true;
    case kCut:
    case kCopy:
      if (selection != nullptr && clipboard != nullptr) {
        ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
        if (commandId == kCut)
          CutObjects(hold, *selection, *clipboard, services_.objects.askDelete);
        else
          CopyObjects(hold, *selection, *clipboard);
      }
      return true;
    case kPaste:
      // Pastes beside the target, in front of it, and not into it. A target without a parent has
      // no place beside it, so nothing is pasted.
      if (DatabaseObject* object = target(); object != nullptr && object->GetParent() != nullptr)
        PasteInto(*object->GetParent(), object);
      return true;
    case kDelete:
      if (selection != nullptr) DeleteObjects(*selection, services_.objects.askDelete);
      return true;
    case kSortAlphabetically:
      if (selection != nullptr) {
        ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
        SortObjectsAlphabetically(hold, *selection);
      }
      return true;
    case kOpenEditorWindow:
      OpenInEditorWindow(target());
      return true;
    case kProperties:
      EditProperties(target());
      return true;
    case kStickieNote:
      OpenNoteWindow(target());
      return true;
    default:
      return false;
  }
}

void ObjectBrowserList::PasteInto(DatabaseObject& parent, DatabaseObject* before) {
  DatabaseObject* clipboard = services_.clipboardFolder ? services_.clipboardFolder() : nullptr;
  if (clipboard == nullptr) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  PasteObjects(hold, *clipboard, parent, before);
}

// Works in two locked steps with the dialog between them. The object is created unattached and
// held by a reference; after the dialog it is either attached to its place or discarded, so each
// way out after the second lock has to settle what becomes of it.
void ObjectBrowserList::InsertNewObject(const SelectedObjectList* selection, ObjectType type) {
  ObjectRef project;
  ObjectRef made;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    DatabaseObject* now = GetSubject(hold);
    DatabaseObject* root = now != nullptr ? now->GetProject() : nullptr;
    if (root == nullptr) return;
    std::unique_ptr<DatabaseObject> object = ObjectFactory::Create(hold, static_cast<int>(type));
    if (object == nullptr) return;
    project.Set(root);
    made.Set(object.release());
  }
  const ObjectPropertiesEditor& edit = services_.objects.editProperties;
  // Runs unlocked. Without an editor service nothing can be accepted, and the new object is
  // discarded below.
  const bool accepted = edit && edit(project, made);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  auto* object = static_cast<DatabaseObject*>(made.Get());
  // The reference yields null if the object went away while the dialog was open, which leaves
  // nothing to attach or discard.
  if (object == nullptr) return;
  // The place is worked out only now, because the selection or the current folder may have changed
  // during the dialog.
  const NewObjectPlace place = PlaceOfNewObject(type, TargetOf(selection, GetSubject(hold)));
  if (!accepted || place.parent == nullptr) {
    DiscardObject(hold, object, static_cast<DatabaseObject*>(project.Get()));
    return;
  }
  if (type == ObjectType::Arrangement) {
    auto& arrangement = static_cast<Sequence&>(*object);
    // An arrangement that is not tick-based gets four seconds in samples: at a rate of 44100 the
    // end is 176400. The 64-bit factor keeps the product from being computed in a narrower type.
    const std::int64_t end =
        arrangement.IsTickBased() ? kNewArrangementTicks : std::int64_t{4} * arrangement.EffectiveSampleRate();
    arrangement.SetPunchEnd(hold, end);
    arrangement.SetLoopEnd(hold, end);
  }
  object->AttachChild(hold, *place.parent, place.before);
}

void ObjectBrowserList::EditProperties(DatabaseObject* object) {
  if (object == nullptr || !services_.objects.editProperties) return;
  ObjectRef project;
  ObjectRef target;
  {
    // The lock covers only the filling of the references; it is released before the dialog opens,
    // and the references stand for the objects from then on.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    project.Set(object->GetProject());
    target.Set(object);
  }
  services_.objects.editProperties(project, target);
}

void ObjectBrowserList::OpenInEditorWindow(DatabaseObject* object) {
  if (object == nullptr || !services_.objects.openInWindow) return;
  ObjectRef target;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (!IsEditable(object)) return;
    target.Set(object);
  }
  // The window opens (an editor of the object's kind) with no hold of the
  // lock.
  services_.objects.openInWindow(target);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  // Locals are destroyed in reverse order, so the guard would be gone before the reference.
  // Resetting it here lets go of the object while the lock is still held.
  target.Reset();
}

void ObjectBrowserList::OpenNoteWindow(DatabaseObject* object) {
  if (object != nullptr && services_.objects.openStickieNote) services_.objects.openStickieNote(object);
}

bool ObjectBrowserList::OnRowDoubleClick(ObjectRef& ref, std::int32_t) {
  DatabaseObject* object = nullptr;
  bool editable = false;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    object = static_cast<DatabaseObject*>(ref.Get());
    if (object == nullptr) return true;
    editable = IsEditable(object);
  }
  // The lock is already released here, since both calls take it themselves and then open a window
  // or dialog.
  if (editable)
    OpenInEditorWindow(object);
  else
    EditProperties(object);
  return true;
}

void ObjectBrowserList::RunChosen(int chosen, const SelectedObjectList* selection) {
  // Zero means the menu was closed without a choice. The folder commands of HandleCommand are
  // tried only for a null selection, that is for the header's menu; whatever remains goes to
  // RouteCommand.
  if (chosen == 0 || ExecuteObjectCommand(chosen, selection)) return;
  if (selection == nullptr && HandleCommand(chosen)) return;
  RouteCommand(chosen);
}

bool ObjectBrowserList::ShowContextMenu(Point point) {
  SelectedObjectList selection;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    GetSelectedObjects(hold, selection, false);
  }
  if (!selection.empty()) {
    const int chosen = ShowPageMenuAt(*this, point, [&](MenuBuilder& menu) { BuildContextMenu(menu, selection); });
    RunChosen(chosen, &selection);
  }
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  // The references are dropped under the lock, as they were taken; left to the destructor, they
  // would outlive the guard.
  selection.clear();
  return true;
}

Rect ObjectBrowserList::HeaderTextRect(const DatabaseObject& folder) const {
  std::int32_t x = header_.x + kHeaderInset;
  // An icon 16 pixels wide puts the name at 4 + 16 + 4 = 24 pixels from the header's left edge;
  // without an icon it starts at 4. The icon's variant depends on whether the header's menu is
  // open.
  if (const Bitmap* icon = folder.GetIcon(headerMenuOpen_ ? 2 : 1)) x += icon->width + kHeaderInset;
  const std::int32_t right = menuButton_.IsVisible() ? std::min(header_.Right(), menuButton_.RectRef().x) : header_.Right();
  return {x, header_.y, std::max(0, right - x), header_.height};
}

Rect ObjectBrowserList::NoteMarkRect(const LockToken& token) const {
  const DatabaseObject* now = GetSubject(token);
  if (now == nullptr || !showStickies || now->GetNote().empty()) return {};
  const Bitmap& mark = ProgramSkin().noteSheet;
  const std::wstring& name = now->GetName();
  // A name starting at x 29 and 80 pixels wide puts the mark at 29 + 80 + 6 = 115. The start comes
  // from HeaderTextRect, so the mark moves along with any change to the icon or inset.
  const std::int32_t after =
      HeaderTextRect(*now).x + (services_.textWidth ? services_.textWidth(name) : 0) + kNoteMarkGap;
  return {after, header_.y + (header_.height - mark.height) / 2, mark.width, mark.height};
}

bool ObjectBrowserList::OnLeftDown(WidgetEvent& event) {
  if (!InHeader(event)) return ObjectListView::OnLeftDown(event);
  FocusInnermost();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  DatabaseObject* now = GetSubject(hold);
  if (now == nullptr) return true;
  const Rect mark = NoteMarkRect(hold);
  // The mark is tested before the drag, since it lies in the header too; a press anywhere else
  // there starts dragging the current folder itself.
  if (!mark.IsEmpty() && event.x >= mark.x && event.x < mark.Right() && event.y >= mark.y && event.y < mark.Bottom())
    OpenNoteWindow(now);
  else if (dragHelper != nullptr)
    dragHelper->BeginObjectDrag(now, this, {event.x, event.y});
  return true;
}

bool ObjectBrowserList::OnRightDown(WidgetEvent& event) {
  if (!InHeader(event)) return true;
  FocusInnermost();
  // Remembers which right press began in the header. OnRightUp opens the menu only if the count is
  // still the same, so a release that belongs to another press does nothing.
  rightPress_ = CurrentScrollInput().RightPressCount();
  return true;
}

bool ObjectBrowserList::OnRightUp(WidgetEvent& event) {
  if (!InHeader(event) || rightPress_ == 0 ||
      rightPress_ != CurrentScrollInput().RightPressCount())
    return true;
  rightPress_ = 0;
  FocusInnermost();
  // Stays set while the menu is up, as the menu call returns only with the choice. HeaderTextRect
  // picks the other icon by it, so the header is repainted before and after.
  headerMenuOpen_ = true;
  InvalidateHeader();
  const int chosen = ShowPageMenuAt(*this, {event.x, event.y}, [this](MenuBuilder& menu) { BuildBrowserMenu(menu); });
  headerMenuOpen_ = false;
  InvalidateHeader();
  if (chosen != 0 && !ExecuteObjectCommand(chosen, nullptr)) RouteCommand(chosen);
  return true;
}

bool ObjectBrowserList::HandleEvent(WidgetEvent& event) {
  const bool click = event.code == kEventControlClicked || event.code == kEventControlRightClicked;
  const bool press = event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  const auto* sender = reinterpret_cast<const Widget*>(event.data1);
  if ((click || press) && sender == &menuButton_) {
    // The menu opens on the click; the press before it is consumed as well, so the base class sees
    // neither.
    if (click) {
      FocusInnermost();
      const int chosen = ShowPageMenu(menuButton_, [this](PopupMenu& menu) { BuildBrowserMenu(menu); });
      RunChosen(chosen, nullptr);
    }
    return true;
  }
  return ObjectListView::HandleEvent(event);
}

void ObjectBrowserList::SelectAllRows() {
  if (!list.multiSelect || list.SelectedCount() >= list.RowCount()) return;
  for (std::int32_t row = 0; row < list.RowCount(); ++row)
    if (!list.IsRowSelected(row)) list.SetRowState(row, true, true);
  // A rebuild under way repaints the rows when it ends.
  if (!list.IsUpdating()) list.InvalidateAll();
}

bool ObjectBrowserList::HandleCommand(int commandId) {
  switch (commandId) {
    case kSelectAll:
      SelectAllRows();
      return true;
    case kPasteIntoFolder: {
      DatabaseObject* now = Subject();
      if (now == nullptr) return true;
      PasteInto(*now, nullptr);
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      // The lock was free between the paste and this point, so the folder is expanded only if it
      // is still the current one.
      if (GetSubject(hold) == now) now->SetExpanded(this, true);
      return true;
    }
    case kFolderProperties:
      EditProperties(Subject());
      return true;
    case kFolderStickieNote:
      OpenNoteWindow(Subject());
      return true;
    default:
      return ObjectListView::HandleCommand(commandId);
  }
}

void ObjectBrowserList::RunOnSelection(int commandId) {
  SelectedObjectList selection;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    GetSelectedObjects(hold, selection, false);
  }
  ExecuteObjectCommand(commandId, &selection);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  selection.clear();
}

bool ObjectBrowserList::OnKey(int virtualKey, int keyFlags) {
  // Repeats and releases go straight to the base class, so holding a key down does not delete or
  // paste again and again.
  if ((keyFlags & (kKeyRepeat | kKeyReleased)) != 0) return ObjectListView::OnKey(virtualKey, keyFlags);
  const int modifiers = keyFlags & kModifiers;
  DatabaseObject* focus = FocusObject();
  switch (virtualKey) {
    case kBackspace:
      if (modifiers != kKeyShift) break;
      RouteCommand(kCommandGoToParent);
      return true;
    case kReturn:
      // Shift with the keypad's Enter passes none of the tests in this case and ends in the base
      // class.
      if (modifiers == kKeyShift && (keyFlags & kKeyKeypad) == 0) {
        Browse(focus);
        return true;
      }
      if (modifiers == kKeyCtrl) {
        OpenInEditorWindow(focus);
        return true;
      }
      if (modifiers == 0 || modifiers == kKeyAlt) {
        EditProperties(focus);
        return true;
      }
      break;
    case kDeleteKey:
      if (modifiers != 0) break;
      RunOnSelection(kDelete);
      return true;
    case 'A':
    case 'C':
    case 'V':
    case 'X':
      if (modifiers != kKeyCtrl) break;
      if (virtualKey == 'A') {
        SelectAllRows();
      } else if (virtualKey == 'V') {
        // Uses the focused row, where the menu's Paste uses the first selected object; both paste
        // in front of it.
        if (focus != nullptr && focus->GetParent() != nullptr) PasteInto(*focus->GetParent(), focus);
      } else {
        RunOnSelection(virtualKey == 'C' ? kCopy : kCut);
      }
      return true;
    case 'N':
      // Any combination that includes Alt will do here, unlike the exact matches above.
      if ((modifiers & kKeyAlt) == 0) break;
      OpenNoteWindow(focus);
      return true;
    default: break;
  }
  return ObjectListView::OnKey(virtualKey, keyFlags);
}

void ObjectBrowserList::SetHeaderDrop(bool on) {
  // Drag events keep coming while the pointer moves, so the header is repainted only when the
  // state really changes.
  if (headerDrop_ == on) return;
  headerDrop_ = on;
  InvalidateHeader();
}

// Serves both the hover and the drop. With Shift, Ctrl or Alt held, the dragged files or objects
// go into the current folder; without them, a single object is not moved but becomes the folder
// shown. The effect is decided under a shared lock, and a drop then takes the exclusive one.
int ObjectBrowserList::HeaderDrop(WidgetEvent& event, bool drop, int allowedEffects) {
  const bool modifier = (event.flags & (kEventShift | kEventCtrl | kEventAlt)) != 0;
  int effect = kDropNone;
  DatabaseObject* navigateTo = nullptr;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    DatabaseObject* now = GetSubject(hold);
    const bool files = dragHelper != nullptr && !dragHelper->Files().empty();
    const SelectedObjectList* objects = dragHelper != nullptr ? &dragHelper->Objects() : nullptr;
    if (now != nullptr && modifier) {
      if (files) {
        // Ctrl asks for a copy, which is also used when the source allows no link. Shift or Alt
        // alone gives a link if it is allowed.
        effect = (event.flags & kEventCtrl) != 0 || (allowedEffects & kDropLink) == 0 ? kDropCopy : kDropLink;
      } else if (objects != nullptr && !objects->empty()) {
        effect = kDropMove;
        // One unfit object refuses the whole drag: one that is gone, belongs to another project,
        // or holds the current folder. Dragging folder A while its child B is shown is refused,
        // since A would end up inside itself.
        for (const auto& entry : *objects) {
          DatabaseObject* object = entry->Get();
          if (object == nullptr || object->GetProject() != now->GetProject() || IsSelfOrAncestorOf(object, now))
            effect = kDropNone;
        }
      }
    } else if (!modifier && objects != nullptr && objects->size() == 1 && objects->front()->Get() != nullptr) {
      effect = kDropMove;
      navigateTo = objects->front()->Get();
    }
  }
  // The highlight shows only while hovering over a header that would accept; the drop itself
  // removes it.
  SetHeaderDrop(effect != kDropNone && !drop);
  if (!drop || effect == kDropNone) return effect;
  if (navigateTo != nullptr) {
    Browse(navigateTo);
    return effect;
  }
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  // The lock was released after the effect was chosen, so the folder is fetched again and may be
  // gone.
  DatabaseObject* now = GetSubject(hold);
  if (now == nullptr) return kDropNone;
  if (!dragHelper->Files().empty()) {
    for (const std::wstring& path : dragHelper->Files())
      ImportDroppedFile(hold, now->GetProject(), now, path, effect == kDropCopy);
    return effect;
  }
  for (const auto& entry : dragHelper->Objects()) {
    DatabaseObject* object = entry->Get();
    // The tree may have changed since the check above, so ancestors are tested again; here an
    // unfit object is skipped and the others still move.
    if (object == nullptr || IsSelfOrAncestorOf(object, now)) continue;
    object->AttachChild(hold, *now, nullptr);
    object->SetSelected(hold, this, true);
  }
  return effect;
}

int ObjectBrowserList::OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) {
  if (InHeader(event)) return HeaderDrop(event, drop, allowedEffects);
  // The pointer may have come from the header onto the rows without a drag leave, so the highlight
  // is cleared here too.
  SetHeaderDrop(false);
  return ObjectListView::OnDragOver(event, drop, allowedEffects);
}

void ObjectBrowserList::OnDragLeave() {
  SetHeaderDrop(false);
  ObjectListView::OnDragLeave();
}
