// The file browser's two menus: the folder menu of its header and menu
// button (walking to the project's folder and up, the favourites, the
// folder dialog, the explorer, a refresh) and the menu of the selected
// rows (open, import, delete, audition), greyed by what is selected.

#include <algorithm>

#include "app/lists/favorite_folders.h"
#include "core/files/path_identity.h"
#include "core/files/path_utils.h"
#include "gui/scrolling/scroll_input.h"
#include "gui/widgets/widget_event.h"
#include "gui/windows/menu_builder.h"
#include "gui/windows/popup_menu.h"
#include "engine/playback/playback_engine.h"
#include "model/arrangement/arrangement.h"
#include "model/project/project.h"
#include "pages/browser/file_browser_panel.h"
#include "pages/frame/frame_command_ids.h"
#include "pages/frame/project_window_frame.h"
#include "pages/project/page_context_menu.h"
#include "pages/project/page_menu.h"

namespace {

// The search starts at size - 2 to step over a closing separator: "C:\Music\" finds the slash at
// index 2, takes "Music\" and drops its end to give "Music". With no earlier separator the path is
// kept whole, so "C:\" becomes "C:".
std::wstring LastComponent(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/", path.size() > 1 ? path.size() - 2 : 0);
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  if (name.size() > 1 && (name.back() == L'\\' || name.back() == L'/')) name.pop_back();
  return name;
}

}  // namespace

bool FileBrowserPanel::InHeader(const WidgetEvent& event) const { return InHeader(Point{event.x, event.y}); }

// Half-open on both axes: a point at Right() or Bottom() is already outside.
bool FileBrowserPanel::InHeader(Point point) const {
  return point.x >= header_.x && point.x < header_.Right() && point.y >= header_.y && point.y < header_.Bottom();
}

// Empty when there is no frame, page or project, or the project has no file path. BuildFolderMenu
// greys its command on an empty result and HandleMenuCommand does nothing with one. The shared
// lock is taken before the project is read and held until the parent path is worked out.
std::wstring FileBrowserPanel::ProjectFolder() const {
  ProjectWindowFrame* frame = FindProjectWindowFrame(const_cast<FileBrowserPanel*>(this), services_.mainFrame);
  ProjectPage* page = frame != nullptr ? frame->CurrentPage() : nullptr;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  Project* project = page != nullptr ? page->GetProject() : nullptr;
  if (project == nullptr || project->GetFilePath().empty()) return {};
  return ParentFolderPath(project->GetFilePath());
}

void FileBrowserPanel::BuildFolderMenu(MenuBuilder& menu) {
  const std::wstring projectFolder = ProjectFolder();
  menu.AddItemText(kGoToProject, L"Go To Project Folder");
  menu.AddItemText(kGoToParent, L"Go Up One Level");
  menu.AddSeparator();
  menu.BeginSubMenuText(L"Favorites");
  if (const FavoriteFolderList* favorites = services_.favorites.list) {
    const bool full = services_.favoritesShowFullPath && services_.favoritesShowFullPath();
    for (std::size_t i = 0; i < favorites->Count(); ++i) {
      const std::wstring& path = favorites->Paths()[i];
      // The id carries the index: favourite 2 gets kFirstFavorite + 2, and RunFolderMenuChoice
      // subtracts kFirstFavorite to find the path again. No other command of this menu may have an
      // id in that range.
      menu.AddItemLiteral(kFirstFavorite + static_cast<int>(i), full ? path : LastComponent(path));
    }
  }
  menu.EndSubMenu();
  menu.AddItemText(kAddFavorite, L"&Add to Favorites");
  menu.AddItemText(kOrganizeFavorites, L"&Organize Favorites...");
  menu.AddSeparator();
  menu.AddItemText(kBrowse, L"Browse for Folder...");
  menu.AddItemText(kExplore, L"Explore Folder");
  menu.AddItemText(kRefresh, L"Refresh File List");
  // Greyed when there is nowhere to go: no project folder, or it is the one shown.
  if (projectFolder.empty() || projectFolder == tree_.ShownPath()) menu.EnableItem(kGoToProject, false);
  if (IsTopLevelFolderPath(tree_.ShownPath())) menu.EnableItem(kGoToParent, false);
}

// Counts the selected rows by kind and enables the commands from the counts. One used and one
// unused sound give all 2, unused 1 and unusedSounds 1: Import is enabled if a project is shown,
// while Delete and Start Audition are greyed.
void FileBrowserPanel::BuildListMenu(MenuBuilder& menu) {
  int all = 0, unused = 0, folders = 0, projects = 0, sounds = 0, unusedSounds = 0, midi = 0;
  for (const ListRow& row : list_.Rows()) {
    if (!row.selected) continue;
    const auto* entry = static_cast<const FileEntry*>(row.data);
    ++all;
    unused += entry->used ? 0 : 1;
    folders += entry->IsFolder() ? 1 : 0;
    // A project already in use is not counted, which keeps Open Project greyed for it.
    projects += entry->kind == kFileProject && !entry->used ? 1 : 0;
    midi += entry->kind == kFileMidi ? 1 : 0;
    sounds += entry->kind == kFileSound ? 1 : 0;
    unusedSounds += entry->kind == kFileSound && !entry->used ? 1 : 0;
  }
  ProjectWindowFrame* frame = FindProjectWindowFrame(this, services_.mainFrame);
  const bool withProject =
      frame != nullptr && frame->CurrentPage() != nullptr && frame->CurrentPage()->GetProject() != nullptr;
  menu.AddItemText(kGoToFolder, L"Go To Folder");
  menu.AddItemText(kOpenProject, L"Open Project");
  menu.AddItemText(kImport, L"Import into Project");
  menu.AddItemText(kDelete, L"Delete");
  menu.AddItemText(kStartPlay, L"Start Audition");
  menu.AddItemText(kStopPlay, L"Stop Audition");
  menu.EnableItem(kGoToFolder, all == 1 && folders == 1);
  menu.EnableItem(kOpenProject, all == 1 && projects == 1);
  menu.EnableItem(kImport, (midi > 0 || unusedSounds > 0) && withProject);
  // A single used entry greys Delete. With nothing selected 0 == 0 leaves it enabled, and
  // DeleteSelected then collects no paths and returns.
  menu.EnableItem(kDelete, unused == all);
  // A MIDI file auditions only while the engine plays an arrangement.
  PlaybackEngine* engine = services_.audition.engine ? services_.audition.engine() : nullptr;
  const bool arrangementPlays = engine != nullptr && dynamic_cast<const Arrangement*>(engine->PlayedObject()) != nullptr;
  menu.EnableItem(kStartPlay, all == 1 && (sounds == 1 || (midi == 1 && arrangementPlays)));
  menu.EnableItem(kStopPlay, audition_.Entry() != nullptr);
}

// Zero means the menu closed without a choice. A favourite's index is checked against the list as
// it is now, after the menu has closed, before it is used to read a path.
void FileBrowserPanel::RunFolderMenuChoice(int chosen) {
  if (chosen == 0) return;
  const FavoriteFolderList* favorites = services_.favorites.list;
  if (chosen >= kFirstFavorite && favorites != nullptr &&
      chosen - kFirstFavorite < static_cast<int>(favorites->Count())) {
    SetFolder(favorites->Paths()[static_cast<std::size_t>(chosen - kFirstFavorite)]);
    return;
  }
  // Commands the panel does not know make HandleCommand return false and are passed on through
  // RouteCommand.
  if (!HandleCommand(chosen)) RouteCommand(chosen);
}

// The header is invalidated at both changes of folderMenuOpen_. The flag is cleared before the
// choice runs, since that may switch folders or open a dialog.
void FileBrowserPanel::ShowFolderMenuAt(Point point) {
  folderMenuOpen_ = true;
  Invalidate(header_);
  const int chosen = ShowPageMenuAt(*this, point, [this](MenuBuilder& menu) { BuildFolderMenu(menu); });
  folderMenuOpen_ = false;
  Invalidate(header_);
  RunFolderMenuChoice(chosen);
}

// Takes a point relative to the list; the list's own origin is added because the menu is placed
// relative to the panel.
void FileBrowserPanel::ShowListMenu(Point listPoint) {
  const Point at{listPoint.x + list_.RectRef().x, listPoint.y + list_.RectRef().y};
  const int chosen = ShowPageMenuAt(*this, at, [this](MenuBuilder& menu) { BuildListMenu(menu); });
  if (chosen != 0) RouteCommand(chosen);
}

bool FileBrowserPanel::OnRightDown(WidgetEvent& event) {
  if (!InHeader(event)) return false;
  list_.SetFocus();
  // Remembers which right press began in the header, so that OnRightUp can tell its release from
  // that of a press made elsewhere.
  headerRightPress_ = CurrentScrollInput().RightPressCount();
  return true;
}

bool FileBrowserPanel::OnRightUp(WidgetEvent& event) {
  // Zero means no press is pending, and a differing count means another right press came in
  // between. Either way the release is left to others.
  if (!InHeader(event) || headerRightPress_ == 0 || headerRightPress_ != CurrentScrollInput().RightPressCount())
    return false;
  // Cleared before the menu opens, so the same press cannot open it twice.
  headerRightPress_ = 0;
  ShowFolderMenuAt({event.x, event.y});
  return true;
}

// The list passes its right-button events to the panel, which owns the menu and the press
// bookkeeping.
bool FileList::OnRightDown(WidgetEvent& event) { return panel_.OnListRightDown(event); }

bool FileList::OnRightUp(WidgetEvent& event) { return panel_.OnListRightUp(event); }

bool FileBrowserPanel::OnListRightDown(WidgetEvent& event) {
  const std::int32_t h = std::max(list_.RowHeight(), 1);
  // With rows 20 high, a scroll position of 45 and a press 30 below the content's top, 75 / 20
  // gives row 3. The height is at least 1 to keep the division valid.
  const std::int32_t row = (list_.ScrollPosition() + event.y - list_.ContentRect().y) / h;
  if (EntryAt(row) == nullptr) return false;
  listRightPress_ = CurrentScrollInput().RightPressCount();
  listRightRow_ = row;
  // A press on a selected row keeps the whole selection, so the menu acts on all of it; a press on
  // another row selects that one first.
  if (!list_.IsRowSelected(row)) list_.SelectRow(row, false);
  list_.ScrollToRow(row);
  return true;
}

bool FileBrowserPanel::OnListRightUp(WidgetEvent& event) {
  const std::int32_t h = std::max(list_.RowHeight(), 1);
  const std::int32_t row = (list_.ScrollPosition() + event.y - list_.ContentRect().y) / h;
  // The menu needs a release from the same press over the same row; dragging to another row before
  // letting go opens nothing.
  if (listRightPress_ == 0 || listRightPress_ != CurrentScrollInput().RightPressCount() || row != listRightRow_)
    return false;
  listRightPress_ = 0;
  ShowListMenu({event.x, event.y});
  return true;
}

bool FileBrowserPanel::HandleMenuCommand(int commandId) {
  switch (commandId) {
    case kGoToProject:
      // With no project folder the command still counts as handled and is not routed further.
      if (const std::wstring folder = ProjectFolder(); !folder.empty()) SetFolder(folder);
      return true;
    case kAddFavorite:
      if (services_.favorites.insert) services_.favorites.insert(tree_.ShownPath(), -1);
      return true;
    case kOrganizeFavorites:
      // The Setup menu's Favorite Folders dialog.
      RouteCommand(frame_commands::kFavorites);
      return true;
    case kBrowse:
      if (services_.browseFolder) {
        const std::wstring chosen = services_.browseFolder(L"File Browser Root Folder", tree_.ShownPath());
        // An empty answer leaves the shown folder as it is.
        if (!chosen.empty()) SetFolder(chosen);
      }
      return true;
    // False lets RunFolderMenuChoice route the command onwards.
    default: return false;
  }
}
