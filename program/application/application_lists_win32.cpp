// The application's template and favourite-folder lists, the plug-in scan
// folders that exist, the placement of newly opened windows, and the part
// it takes in file drags from the shell.

#include <windows.h>

#include "program/application/application.h"
#include "program/application/window_types.h"
#include "app/lists/dragged_file_kind.h"
#include "app/lists/plugin_scan_folders.h"
#include "app/lists/template_menu.h"
#include "app/lists/window_placement.h"
#include "core/project_lock.h"
#include "gui/views/drag_helper.h"
#include "gui/windows/popup_menu.h"

namespace {

constexpr int kShellDragEffects = 2 | 4;  // copy and link

}  // namespace

void Application::ScanProjectTemplateFolders() {
  RescanTemplateFolder(projectTemplates_, folders_.Path(FolderPath::kProjectTemplateRoot));
}

void Application::ScanTrackTemplateFolders() {
  RescanTemplateFolder(trackTemplates_, folders_.Path(FolderPath::kTrackTemplateRoot));
}

void Application::AddProjectTemplateMenuItems(PopupMenu& menu, int firstCommandId, int count) {
  AddTemplateMenuItems(projectTemplates_, menu, firstCommandId, count);
}

void Application::AddTrackTemplateMenuItems(PopupMenu& menu, int firstCommandId, int count) {
  AddTemplateMenuItems(trackTemplates_, menu, firstCommandId, count);
}

void Application::InsertFavoriteFolder(const std::wstring& path, int index) {
  if (favoriteFolders_.Insert(path, index)) FavoriteFoldersChanged.Emit();
}

void Application::SetFavoriteFolder(int index, const std::wstring& path) {
  if (favoriteFolders_.Set(index, path)) FavoriteFoldersChanged.Emit();
}

void Application::RemoveFavoriteFolder(int index) {
  if (favoriteFolders_.Remove(index)) FavoriteFoldersChanged.Emit();
}

void Application::SetFavoriteFoldersShowFullPath(bool on) {
  if (favoriteFolders_.showFullPath == on) return;
  favoriteFolders_.showFullPath = on;
  FavoriteFoldersChanged.Emit();
}

std::set<std::wstring> Application::GetExistingPluginScanFolders() const {
  std::array<std::wstring, 4> paths;
  for (int i = 0; i < 4; ++i) paths[std::size_t(i)] = folders_.Plugin64ScanPath(i);
  return ExistingPluginScanFolders(paths);
}

WindowBase* Application::OpenWindowPlaced(WindowType type) {
  WindowTypeFactory* factory = windowTypes_[type].get();
  return factory != nullptr ? ::OpenWindowPlaced(*factory) : nullptr;
}

DragHelper& Application::ShellDrag() {
  if (!shellDrag_) shellDrag_ = std::make_unique<DragHelper>();
  return *shellDrag_;
}

void Application::OnDropCancelled(int /*count*/) {
  // The carried objects are references into the projects.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  ShellDrag().Clear();
}

int Application::OnDragFiles(int /*index*/, const std::wstring& path) {
  const std::int32_t kind = DraggedFileKindOf(path);
  ShellDrag().AddFile(path, kind);
  return kind;
}

void Application::OnDragState(int effects) {
  // No source window, and the image follows the pointer at once.
  ShellDrag().BeginFileDrag(nullptr, effects & kShellDragEffects, {-1, -1});
}
