/*
 * Shows a folder tree as list rows and turns mouse, keyboard and command input into navigation,
 * opening, deletion, dragging and auditions. The entries belong to tree_ and the rows hold bare
 * pointers to them, so a change to the tree is followed by RebuildRows. RememberCaret has to run
 * before such a change, while rows and entries still match, so that the rebuild can find the caret
 * again. Signal listeners are connected while the panel is shown and disconnected when it is
 * hidden.
 */
#include "pages/browser/file_browser_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/files/path_utils.h"
#include "core/project_lock.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/drag_helper.h"
#include "gui/views/list_metrics.h"
#include "gui/widgets/widget_event.h"
#include "gui/widgets/window_application.h"
#include "model/objects/model_signals.h"
#include "model/project/project.h"
#include "gui/windows/popup_menu.h"
#include "pages/browser/path_bar.h"
#include "pages/browser/used_paths.h"
#include "pages/project/page_menu.h"
#include "pages/frame/project_window_frame.h"
#include "pages/browser/button_roundness.h"

namespace {

// These are Windows virtual-key codes. The plus and minus of the keypad and of the main keys have
// separate codes, which OnKey treats alike.
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kLeft = 0x25;
constexpr int kRight = 0x27;
constexpr int kDeleteKey = 0x2E;
constexpr int kApps = 0x5D;
constexpr int kKeypadPlus = 0x6B;
constexpr int kKeypadMinus = 0x6D;
constexpr int kEquals = 0xBB;
constexpr int kMinus = 0xBD;
constexpr int kModifiers = kKeyShift | kKeyCtrl | kKeyAlt;

// A MIDI file's channels take the device mappings of the project the
// panel's frame shows.
AuditionServices WithFrameProject(AuditionServices services, Widget& panel,
                                  std::function<ProjectWindowFrame*()> mainFrame) {
  // The project is looked up at each call, because the frame may have moved to another page since.
  // The panel is captured by reference, so the services must not outlive it; here they go to its
  // own member audition_.
  services.project = [&panel, mainFrame = std::move(mainFrame)]() -> DatabaseObject* {
    ProjectWindowFrame* frame = FindProjectWindowFrame(&panel, mainFrame);
    ProjectPage* page = frame != nullptr ? frame->CurrentPage() : nullptr;
    return page != nullptr ? page->GetProject() : nullptr;
  };
  return services;
}

}  // namespace

FileList::FileList(FileBrowserPanel& panel) : panel_(panel) {
  id = kElementId;
  multiSelect = true;
  backgroundColor = ThemeColorRef(ThemePalette::kListBackground);
  scrollBarSide = kBarRight;
}

// The panel sees the press first and calls DefaultLeftDown itself where a press should also
// select; the default here serves presses the panel declines, such as those below the last row.
bool FileList::OnLeftDown(WidgetEvent& event) { return panel_.OnListLeftDown(event) || DefaultLeftDown(event); }

// Mirrors the selection into the entry, because the rows are thrown away at each rebuild and
// RebuildRows restores their state from the entries.
void FileList::OnRowStateChanged(std::int32_t row, bool selected, bool) {
  if (row >= 0 && row < std::int32_t(Rows().size()))
    static_cast<FileEntry*>(Rows()[std::size_t(row)].data)->selected = selected;
}

// The background is painted before the range check, so an area without an entry still gets one.
void FileList::PaintRow(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect, const Rect& clip) {
  PaintRowBackground(painter, row, selected, rowRect, clip);
  if (row < 0 || row >= std::int32_t(Rows().size())) return;
  panel_.PaintEntryRow(painter, *static_cast<FileEntry*>(Rows()[std::size_t(row)].data), row, selected, rowRect,
                       clip);
}

// audition_ is built from services_, not from the moved-from parameter, so services_ must be
// declared before it in the class.
FileBrowserPanel::FileBrowserPanel(FileBrowserServices services)
    : services_(std::move(services)),
      audition_(WithFrameProject(services_.audition, *this, services_.mainFrame)),
      list_(*this) {
  id = kElementId;
  usedMarks_.SetPriority(20);
  list_.font = services_.font;
  menuButton_.Init(kMenuButtonId, this);
  menuButton_.SetFaceKind(0);
  menuButton_.image = &ProgramSkin().dropArrow[0];
  menuButton_.acceptsRightClick = true;
  list_.SetParent(this);
  SetFocusChild(&list_);
  // The audition keeps a bare pointer to its entry, so it has to stop before the tree drops that
  // entry or a folder above it.
  tree_.removing = [this](const FileEntry& entry) {
    if (entry.Holds(audition_.Entry())) audition_.StopAudition();
  };
  tree_.itemsAdded = [this] { usedMarks_.Post(); };
  audition_.rowChanged = [this](const FileEntry& entry) { InvalidateEntry(entry); };
  // The tree's callbacks are installed by now, so this first folder already goes through them.
  tree_.SetFolder(services_.documentsFolder ? services_.documentsFolder() : std::wstring());
  folderExists_ = FileExists(tree_.ShownPath());
  RebuildRows();
}

// The audition stops first, while the list it reports row changes to still exists. Clearing
// removing keeps tree_ from calling back into the panel while the members are being destroyed.
FileBrowserPanel::~FileBrowserPanel() {
  audition_.StopAudition();
  usedMarks_.Close();
  relayout_.Close();
  FolderChanged.Close();
  tree_.removing = nullptr;
  menuButton_.Detach();
}

// Null for a row outside the list, -1 included, so callers use it as their range check too.
FileEntry* FileBrowserPanel::EntryAt(std::int32_t row) const {
  const auto& rows = list_.Rows();
  return row >= 0 && row < std::int32_t(rows.size()) ? static_cast<FileEntry*>(rows[std::size_t(row)].data) : nullptr;
}

FileEntry* FileBrowserPanel::CaretEntry() const { return EntryAt(list_.FocusRow()); }

FileEntry* FileBrowserPanel::FirstSelectedEntry() const {
  for (const ListRow& row : list_.Rows())
    if (row.selected) return static_cast<FileEntry*>(row.data);
  return nullptr;
}

void FileBrowserPanel::InvalidateEntry(const FileEntry& entry) {
  // An entry inside a collapsed folder has no row and needs no repaint.
  const std::int32_t row = list_.RowOfData(&entry);
  if (row < 0) return;
  const std::int32_t height = list_.RowHeight();
  list_.Invalidate({0, row * height - list_.ScrollPosition(), list_.RectRef().width, height});
}

void FileBrowserPanel::RememberCaret() { tree_.RememberCaret(list_.Rows(), list_.FocusRow(), list_.CurrentRow()); }

// Refills the list from the tree and restores selection, scroll position, caret and anchor. With
// keepVisible set, it also scrolls to bring that folder's subtree into view as far as it fits.
void FileBrowserPanel::RebuildRows(const FileEntry* keepVisible) {
  // Read before Clear, which discards the rows the position refers to.
  std::int32_t scroll = list_.ScrollPosition();
  list_.BeginUpdate();
  list_.Clear();
  const FileTree::RowsFound found = tree_.AppendRows(list_.Rows());
  std::vector<ListRow>& rows = list_.Rows();
  for (std::int32_t row = 0; row < std::int32_t(rows.size()); ++row)
    if (static_cast<FileEntry*>(rows[std::size_t(row)].data)->selected) list_.SetRowState(row, true, false);
  const std::int32_t height = list_.RowHeight();
  if (keepVisible != nullptr)
    if (const std::int32_t first = list_.RowOfData(keepVisible); first >= 0) {
      const std::int32_t end = EndOfSubtreeRows(rows, first);
      // The second step wins, so the folder's own row stays visible when its subtree is too tall.
      // With rows of 20, a view of 200, scroll 0 and the folder at row 8: an end of 15 gives 100,
      // which 160 does not limit; an end of 30 gives 400, cut to 160, which puts the folder at the
      // top.
      scroll = std::max(scroll, end * height - list_.ContentRect().height);
      scroll = std::min(scroll, first * height);
    }
  list_.SetScrollPosition(scroll);
  if (found.caretRow >= 0) list_.ScrollToRow(found.caretRow);
  if (found.anchorRow >= 0) list_.SetCurrentRow(found.anchorRow);
  list_.EndUpdate();
}

// Expects the tree to show the new folder already. FolderChanged comes last, so its listeners find
// the path bar and the rows up to date.
void FileBrowserPanel::AfterFolderChange() {
  MeasurePathBar();
  RebuildRows();
  InvalidateAll();
  usedMarks_.Post();
  FolderChanged.Emit();
}

void FileBrowserPanel::SetFolder(const std::wstring& path) {
  RememberCaret();
  tree_.SetFolder(path);
  AfterFolderChange();
}

void FileBrowserPanel::EnterFolder(FileEntry& entry) {
  if (!entry.IsFolder()) return;
  RememberCaret();
  tree_.EnterFolder(entry);
  AfterFolderChange();
}

// Returns true when the shown folder stayed the same, as it does at a top-level folder; nothing is
// rebuilt then.
bool FileBrowserPanel::GoUp() {
  if (IsTopLevelFolderPath(tree_.ShownPath())) return true;
  RememberCaret();
  const bool stayed = tree_.GoUp();
  if (!stayed) AfterFolderChange();
  return stayed;
}

// Measures the path bar as well, because that also checks anew whether the shown folder exists.
void FileBrowserPanel::Refresh() {
  MeasurePathBar();
  RememberCaret();
  tree_.ScanFolder(tree_.Shown());
  RebuildRows();
  InvalidateAll();
}

void FileBrowserPanel::SetAllFiles(bool on) {
  tree_.allFiles = on;
  RememberCaret();
  tree_.ScanFolder(tree_.Shown());
  RebuildRows();
}

// Does nothing for a file or a folder already in the wanted state, so the plus and minus keys may
// be repeated freely.
void FileBrowserPanel::Expand(FileEntry& folder, bool expand) {
  if (!folder.IsFolder() || folder.expanded == expand) return;
  if (!expand) {
    // Collapsing hides the rows below, so an audition of one of them stops. Holds also covers the
    // folder itself, which the second test excludes because its row stays.
    if (folder.Holds(audition_.Entry()) && &folder != audition_.Entry()) audition_.StopAudition();
    folder.expanded = false;
    RememberCaret();
    RebuildRows();
    return;
  }
  RememberCaret();
  if (!folder.scanned) tree_.ScanFolder(folder);
  // A folder that turns out to be empty stays collapsed, and being scanned it no longer has an
  // expander in OnListLeftDown.
  folder.expanded = !folder.children.empty();
  RebuildRows(folder.expanded ? &folder : nullptr);
}

// Shared by double click, Enter and the Open Project and Start Audition commands; the entry's kind
// decides what happens.
void FileBrowserPanel::OpenEntry(FileEntry& entry) {
  switch (entry.kind) {
    case kFileFolder: Expand(entry, !entry.expanded); return;
    case kFileProject: OpenProject(entry.GetFullPath()); return;
    case kFileMidi:
    case kFileSound: audition_.Audition(entry); return;
    default: return;
  }
}

void FileBrowserPanel::OpenProject(const std::wstring& path) {
  Project* project = services_.openProject ? services_.openProject(path) : nullptr;
  ProjectWindowFrame* frame = FindProjectWindowFrame(this, services_.mainFrame);
  if (project == nullptr || frame == nullptr) return;
  // The lock covers just the choice of the object to show; the inner scope releases it before the
  // frame is called.
  DatabaseObject* shown = nullptr;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    shown = ObjectToShowOnOpening(hold, *project);
  }
  frame->RequestShow(shown, false);
}

// Rebuilds both the listener's connections and the marks, since the frame may now show a different
// project. Without a frame the old ones are left alone.
void FileBrowserPanel::UpdateUsedMarks() {
  ProjectWindowFrame* frame = FindProjectWindowFrame(this, services_.mainFrame);
  if (frame == nullptr) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  ProjectPage* page = frame->CurrentPage();
  Project* project = page != nullptr ? page->GetProject() : nullptr;
  // Dropping the old connections first keeps a previous project's changes from arriving and
  // repeated calls from connecting twice.
  usedMarks_.DisconnectFromAll();
  usedMarks_.ConnectTo(frame->PageChanged);
  if (project != nullptr) usedMarks_.ConnectTo(project->SubtreeChanged);
  // A sound relinked to another file, or a new wallpaper picture.
  if (ModelSignals* model = ModelSignals::Get()) usedMarks_.ConnectTo(model->MediaPathChanged);
  // With no project the empty list is still handed over, so marks of an earlier project do not
  // linger. The repaint happens only if SetUsedPaths reports a change.
  std::vector<std::wstring> paths;
  if (project != nullptr) paths = ProjectUsedPaths(*project);
  if (tree_.SetUsedPaths(std::move(paths))) InvalidateAll();
}

bool FileBrowserPanel::OnListLeftDown(WidgetEvent& event) {
  const std::int32_t h = std::max(list_.RowHeight(), 1);
  const std::int32_t row = (list_.ScrollPosition() + event.y - list_.ContentRect().y) / h;
  FileEntry* entry = EntryAt(row);
  if (entry == nullptr) return false;
  // x0 is where the entry's text area starts, one row height further right per level. With a
  // marker of 16, rows of 20 and depth 1 it is 44, and the expander takes 24 to 43.
  const std::int32_t x0 = MarkerWidth() + h * entry->depth + 8;
  // A folder not yet scanned gets an expander because its contents are unknown.
  const bool hasExpander = entry->IsFolder() && (!entry->scanned || !entry->children.empty());
  if (hasExpander && event.x >= x0 - h && event.x < x0) {
    Expand(*entry, !entry->expanded);
    return true;
  }
  // Presses up to x0 - 8, double clicks included, just go to the list's default handling; further
  // right, a single press also prepares a drag and may start an audition.
  if (event.x <= x0 - 8 || (event.flags & kEventDoubleClick) == 0) {
    // Runs before PrepareFileDrag, which reads the selection this press has just changed.
    list_.DefaultLeftDown(event);
    if (event.x > x0 - 8) {
      PrepareFileDrag(*entry, {event.x, event.y});
      if (auditionAuto && audition_.auditionControls) audition_.Audition(*entry);
    }
    return true;
  }
  list_.ScrollToRow(row);
  OpenEntry(*entry);
  return true;
}

void FileBrowserPanel::PrepareFileDrag(const FileEntry& pressed, Point point) {
  if (services_.drag == nullptr) return;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  services_.drag->Clear();
  // Pressing one of several selected rows drags them all; otherwise the pressed entry goes alone.
  if (pressed.selected && list_.SelectedCount() > 1) {
    for (const ListRow& row : list_.Rows())
      if (row.selected) {
        const auto* entry = static_cast<const FileEntry*>(row.data);
        services_.drag->AddFile(entry->GetFullPath(), entry->kind);
      }
  } else {
    services_.drag->AddFile(pressed.GetFullPath(), pressed.kind);
  }
  // The press point is relative to the list, so its absolute position is added for the drag.
  const Point origin = list_.AbsolutePosition();
  constexpr std::int32_t kCopyAndLink = 6;
  services_.drag->BeginFileDrag(Window(), kCopyAndLink, {origin.x + point.x, origin.y + point.y});
}

void FileBrowserPanel::DeleteSelected() {
  std::vector<std::wstring> paths;
  for (const ListRow& row : list_.Rows()) {
    const auto* entry = static_cast<const FileEntry*>(row.data);
    // The Delete key does not pass through the menu's greying, so used entries are skipped here as
    // well.
    if (!row.selected || entry->used) continue;
    // The audition stops before its file, or a folder holding it, is deleted.
    if (entry->Holds(audition_.Entry())) audition_.StopAudition();
    paths.push_back(entry->GetFullPath());
  }
  if (paths.empty()) return;
  if (services_.deleteToRecycleBin) services_.deleteToRecycleBin(paths);
  RememberCaret();
  // The folder is read again instead of taking the entries out, so a file that could not be
  // deleted stays listed.
  tree_.ScanFolder(tree_.Shown());
  RebuildRows();
}

bool FileBrowserPanel::HandleCommand(int commandId) {
  switch (commandId) {
    case kGoToParent: GoUp(); return true;
    case kExplore:
      // Only an existing folder opens (the explorer refuses anything else
      // too): a file path there would start a program.
      if (services_.exploreFolder && FileExists(tree_.ShownPath())) services_.exploreFolder(tree_.ShownPath());
      return true;
    case kRefresh: Refresh(); return true;
    // Both commands open the first selected entry, and OpenEntry tells a project from a sound by
    // its kind.
    case kStartPlay:
    case kOpenProject:
      if (FileEntry* entry = FirstSelectedEntry()) OpenEntry(*entry);
      return true;
    case kStopPlay: audition_.StopAudition(); return true;
    case kGoToFolder:
      if (FileEntry* entry = FirstSelectedEntry()) EnterFolder(*entry);
      return true;
    case kDelete: DeleteSelected(); return true;
    default: return HandleMenuCommand(commandId);
  }
}

bool FileBrowserPanel::OnKey(int key, int flags) {
  if (key == kApps) {
    // The menu opens when the key is let go, at the caret row's middle.
    if ((flags & (kKeyRepeat | kKeyReleased)) != kKeyReleased) return true;
    const std::int32_t row = list_.FocusRow();
    if (EntryAt(row) == nullptr) return true;
    if (!list_.IsRowSelected(row)) list_.SelectRow(row, true);
    const std::int32_t height = list_.RowHeight();
    ShowListMenu({list_.ContentRect().x + list_.ContentRect().width / 2,
                  list_.ContentRect().y + row * height - list_.ScrollPosition() + height / 2});
    return true;
  }
  // The keys below act once per press; repeats and releases are left to others.
  if ((flags & (kKeyRepeat | kKeyReleased)) != 0) return false;
  const int modifiers = flags & kModifiers;
  FileEntry* caret = CaretEntry();
  switch (key) {
    case kBackspace:
      if (modifiers != kKeyShift) return false;
      GoUp();
      return true;
    case kEnter:
      // The keypad's Enter is declined, as is Enter without a caret row.
      if ((flags & kKeyKeypad) != 0 || caret == nullptr) return false;
      if (modifiers == 0) OpenEntry(*caret);
      else if (modifiers == kKeyShift && caret->IsFolder()) EnterFolder(*caret);
      return true;
    case kLeft:
      if (caret == nullptr) return false;
      if (caret->IsFolder() && caret->expanded && !caret->children.empty()) {
        Expand(*caret, false);
      } else if (caret->parent != &tree_.Shown()) {
        list_.SetRowState(list_.FocusRow(), false, true);
        const std::int32_t row = list_.RowOfData(caret->parent);
        list_.ScrollToRow(row);
        list_.SetRowState(row, true, true);
      }
      return true;
    case kRight:
      // On a file the key is swallowed without effect; without a caret it is declined.
      if (caret == nullptr || !caret->IsFolder()) return caret != nullptr;
      if (!caret->expanded) {
        Expand(*caret, true);
      } else if (!caret->children.empty()) {
        list_.SetRowState(list_.FocusRow(), false, true);
        // A folder's children are listed right after it, so its first child is the next row.
        const std::int32_t row = list_.FocusRow() + 1;
        list_.ScrollToRow(row);
        list_.SetRowState(row, true, true);
      }
      return true;
    case kDeleteKey:
      if (modifiers != 0) return false;
      DeleteSelected();
      return true;
    case kKeypadPlus:
    case kEquals:
      if (caret != nullptr) Expand(*caret, true);
      return true;
    case kKeypadMinus:
    case kMinus:
      if (caret != nullptr) Expand(*caret, false);
      return true;
    default: return false;
  }
}

bool FileBrowserPanel::HandleEvent(WidgetEvent& event) {
  // The layout is redone, but false lets the event travel on.
  if (event.code == kEventMetricsChanged) {
    OnResized();
    return false;
  }
  // data1 holds the address of the widget that sent the event.
  if (event.data1 == reinterpret_cast<std::uintptr_t>(&menuButton_)) {
    if (event.code == kEventControlClicked || event.code == kEventControlRightClicked) {
      list_.SetFocus();
      RunFolderMenuChoice(ShowPageMenu(menuButton_, [this](PopupMenu& menu) { BuildFolderMenu(menu); }));
      return true;
    }
    // Button presses are consumed without action; the menu opens on the click that follows.
    return event.code == kEventControlPressed || event.code == kEventControlRightPressed;
  }
  if (event.code != kEventListSelectionChanged || event.data1 != reinterpret_cast<std::uintptr_t>(&list_)) return false;
  // The user moved the caret.
  if (FileEntry* caret = CaretEntry(); caret != nullptr && auditionAuto && audition_.auditionControls)
    audition_.Audition(*caret);
  return true;
}

std::int32_t FileBrowserPanel::MarkerWidth() { return ProgramSkin().pin[0].width; }

// Connects the listeners and catches up on what changed while hidden, or stops the audition and
// disconnects them. Button style and row height are set again because no signal reached the panel
// in between.
void FileBrowserPanel::OnShown(bool shown) {
  if (shown) {
    if (services_.buttonStyleChanged != nullptr) relayout_.ConnectTo(*services_.buttonStyleChanged);
    if (services_.programActivated != nullptr) activated_.ConnectTo(*services_.programActivated);
    menuButton_.SetFaceVariant(ButtonRoundnessFrom(services_.buttonRoundness));
    list_.SetRowHeight(ProgramListMetrics().rowHeight);
    // Nothing tells the browser of files copied in or taken away while it
    // was hidden: it looks again.
    if (shownBefore_) Refresh();
    shownBefore_ = true;
    // Also reconnects usedMarks_, which hiding disconnected.
    UpdateUsedMarks();
    return;
  }
  audition_.StopAudition();
  for (SignalCallback* listener : {&usedMarks_, &relayout_, &activated_}) {
    listener->DisconnectFromAll();
    // Disconnecting alone would leave a call already posted to run on the hidden panel.
    listener->CancelPending();
  }
}

void FileBrowserPanel::OnFocusChanged(bool) {
  if (Widget* page = Parent()) page->InvalidateAll();
}

// Lays out the header, its menu button and the list below. With the default button size of 21 the
// gap g is 105 / 18 = 5, the header is 27 high and the list starts at 37, leaving a gap of 5
// beneath it.
void FileBrowserPanel::OnResized() {
  // A relayout still waiting would repeat the work done here.
  relayout_.CancelPending();
  const std::int32_t B = services_.buttonSize ? services_.buttonSize() : 21;
  const std::int32_t g = B * 5 / 18;
  const Rect& r = RectRef();
  header_ = {g, g, r.width - 2 * g, B + 6};
  menuButton_.SetFaceVariant(ButtonRoundnessFrom(services_.buttonRoundness));
  menuButton_.SetFaceRect({r.width - B - g - 3, g + 3, B, B}, {r.width - B - g - 4, g + 2, B + 2, B + 2});
  list_.SetRowHeight(ProgramListMetrics().rowHeight);
  const std::int32_t top = 2 * g + B + 6;
  list_.SetRect({g, top, r.width - 2 * g, std::max(0, r.height - top - g)});
  sizeColumnWidth_ = (services_.textWidth ? services_.textWidth(L"8888888 KB") : 0) + 8;
  const double s = services_.scale ? services_.scale() : 1.0;
  // The size column needs a list wider than 200 scaled pixels plus the column: at scale 1.5 and a
  // column of 70, wider than 370.
  sizeColumnShown_ = list_.RectRef().width > static_cast<std::int32_t>(200 * s) + sizeColumnWidth_;
  // Comes after the row height is set, since the path bar's left margin depends on it.
  MeasurePathBar();
}

void FileBrowserPanel::MeasurePathBar() {
  folderExists_ = FileExists(tree_.ShownPath());
  // The :: picks the free function, which this member of the same name would hide. The margin must
  // match the one in PathTextRect.
  pathWidths_ = ::MeasurePathBar(tree_.ShownPath(), MarkerWidth() + list_.RowHeight() + 12, services_.textWidth);
  // A shorter path may have lost the hovered segment, so the index is cut to the last one, or to
  // -1 when there are none.
  hoveredSegment_ = std::min(hoveredSegment_, std::int32_t(pathWidths_.size()) - 1);
}

Rect FileBrowserPanel::PathTextRect() const {
  const std::int32_t left = header_.x + MarkerWidth() + list_.RowHeight() + 12;
  // The text ends at the menu button or the header's edge, whichever comes first; a header too
  // narrow gives width 0.
  const std::int32_t right = std::min(header_.Right(), menuButton_.RectRef().x);
  return {left, header_.y, std::max(0, right - left), header_.height};
}

// Repaints the header only when the segment changes, as mouse moves arrive constantly. -1 means
// none.
void FileBrowserPanel::SetHoveredSegment(std::int32_t segment) {
  if (segment == hoveredSegment_) return;
  hoveredSegment_ = segment;
  Invalidate(header_);
}

bool FileBrowserPanel::OnMouseMove(WidgetEvent& event) {
  OnMouseEnter({event.x, event.y});
  return false;
}

void FileBrowserPanel::OnMouseEnter(Point point) {
  SetHoveredSegment(InHeader(point) ? PathBarSegmentAt(pathWidths_, point.x - header_.x) : -1);
}

void FileBrowserPanel::OnMouseLeave() { SetHoveredSegment(-1); }

bool FileBrowserPanel::OnLeftDown(WidgetEvent& event) {
  if (!InHeader(event)) return false;
  list_.SetFocus();
  const Point point{event.x, event.y};
  if (const std::int32_t segment = PathBarSegmentAt(pathWidths_, point.x - header_.x); segment >= 0) {
    // Segments count from 0 and AncestorFolderPath is given one more: a click on the first segment
    // passes 1.
    SetFolder(AncestorFolderPath(tree_.ShownPath(), segment + 1));
    // The new path has other widths under a mouse that has not moved, so the hovered segment is
    // worked out again.
    OnMouseEnter(point);
  } else if ((event.flags & kEventDoubleClick) != 0) {
    RouteCommand(kBrowse);
  }
  return true;
}
