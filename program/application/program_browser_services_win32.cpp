/*
 * Fills the tables of callbacks and addresses through which browser pages reach the application.
 * FileServices builds the half for files, and MakeProgramBrowserServices adds the half for object
 * lists and copies the shared entries across, so that both halves answer alike. Most entries are
 * lambdas that ask the application again at each call; the others are addresses taken once while
 * the table is built. Both kinds refer to the application, so the tables are usable only while it
 * lives.
 */
#include "program/application/program_browser_services.h"

#include <windows.h>

#include "program/application/application.h"
#include "program/application/main_window.h"
#include "program/application/program_favorite_folder_edits.h"
#include "program/application/program_page_services.h"
#include "app/openprojects/open_project_file.h"
#include "core/files/shell_operations.h"
#include "core/refs/object_ref.h"
#include "engine/transport/transport_controller.h"
#include "gui/painter/painter.h"
#include "model/objects/folder.h"
#include "model/project/project.h"

namespace {

constexpr int kBodyFont = 2;

// The objects cut and copied in the object lists, kept for the program's
// lifetime (never destroyed, so that no copy outlives the lock at exit).
DatabaseObject* ObjectClipboardFolder() {
  // Created at the first call and handed out again by later ones, so pages built separately share
  // one clipboard.
  static Folder* const folder = new Folder();
  return folder;
}

// Asked anew at each use, since the main window may be absent; the shell call then gets a null
// owner.
void* MainHwnd(Application& application) {
  MainWindow* main = application.GetMainWindow();
  return main != nullptr ? main->Hwnd() : nullptr;
}

ProjectWindowFrame* BrowserMainFrame(Application& application) {
  MainWindow* main = application.GetMainWindow();
  return main != nullptr ? main->Frame() : nullptr;
}

FileBrowserServices FileServices(Application& app) {
  FileBrowserServices s;
  s.audition.engine = [&app] { return app.GetPlaybackEngine(); };
  s.audition.tick = app.TickSignal();
  // Without a transport the audition's play position reads as 0.
  s.audition.playPosition = [&app](LockToken& token, Sequence* arrangement) -> std::int64_t {
    TransportController* transport = app.Transport();
    return transport != nullptr ? transport->GetPosition(token, arrangement) : 0;
  };
  s.documentsFolder = [&app] { return app.UserDocumentsPath(); };
  s.deleteToRecycleBin = [](const std::vector<std::wstring>& paths) { DeleteToRecycleBin(paths); };
  s.exploreFolder = [&app](const std::wstring& folder) { ExploreFolder(folder, MainHwnd(app)); };
  // A failed open gives null. The cast relies on OpenProjectFile having left a Project in the
  // reference.
  s.openProject = [](const std::wstring& path) -> Project* {
    ObjectRef project;
    if (!OpenProjectFile(project, path)) return nullptr;
    return static_cast<Project*>(project.Get());
  };
  // Only the base part of the favourites is assigned here; the changed signal lies outside that
  // part and is set on its own below.
  static_cast<FavoriteFolderEdits&>(s.favorites) = ProgramFavoriteFolderEdits(app);
  s.favorites.changed = &app.FavoriteFoldersChanged;
  s.programActivated = &app.ProgramActivated;
  s.favoritesShowFullPath = [&app] { return app.FavoriteFolders().showFullPath; };
  s.drag = &app.ShellDrag();
  s.buttonSize = [&app] { return app.Metrics().ButtonSize; };
  s.buttonRoundness = [&app] { return app.Metrics().ButtonRoundness; };
  // The metrics signal follows new metrics and a new button roundness.
  s.buttonStyleChanged = &app.MetricsChanged;
  s.appearanceChanged = &app.AppearanceChanged;
  s.textHeight = [&app] { return app.Metrics().TextHeight; };
  s.font = &app.Fonts().Get(kBodyFont);
  s.textWidth = [&app](std::wstring_view text) { return ProgramBodyTextWidth(app, text); };
  s.scale = [&app] { return app.Metrics().FontScaleFactor; };
  s.colors = &app.Colors();
  s.headerTexture = &app.Backgrounds().Texture();
  // The system's west-east sizing cursor, shared by every page and frame.
  static CursorRecord sizing{32644, LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZEWE))};
  // The record is static, so this address stays valid after the return and is the same in every
  // copy of the services.
  s.sizingCursor = &sizing;
  s.mainFrame = [&app] { return BrowserMainFrame(app); };
  return s;
}

}  // namespace

// Measures with a painter made for this one call, so no window needs to be painting. The text goes
// in with its length and needs no terminator.
std::int32_t ProgramBodyTextWidth(Application& application, std::wstring_view text) {
  Painter painter;
  painter.InitMemory();
  painter.SelectFont(&application.Fonts().Get(kBodyFont));
  return painter.TextWidth(text.data(), text.size());
}

ProgramBrowserServices MakeProgramBrowserServices(Application& app) {
  ProgramBrowserServices s{FileServices(app), {}};
  s.objects.objects = ProgramObjectListServices(app);
  // The folder chooser comes from the object list services, so this line has to follow their
  // assignment above.
  s.files.browseFolder = s.objects.objects.browseFolder;
  s.objects.clipboardFolder = ObjectClipboardFolder;
  s.objects.buttonSize = s.files.buttonSize;
  s.objects.buttonRoundness = s.files.buttonRoundness;
  s.objects.buttonStyleChanged = s.files.buttonStyleChanged;
  s.objects.textWidth = s.files.textWidth;
  s.objects.mainFrame = s.files.mainFrame;
  return s;
}
