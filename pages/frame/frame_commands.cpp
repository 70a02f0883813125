/*
 * Carries out a frame command given by its id. ExecuteFrameCommand picks the case and either calls
 * a service straight away or goes through a helper that first asks the user, chooses a file or
 * finds an object. The helpers keep no state; what they need comes in the services structure,
 * whose members may be unset. The return value tells only whether the id is known, so failures
 * reach the user through showError or queueError instead.
 */
#include "pages/frame/frame_commands.h"

#include "core/setup/ini_file.h"
#include "gui/controls/color_setup.h"
#include "model/objects/database_object.h"
#include "model/project/project.h"
#include "pages/frame/frame_command_ids.h"
#include "pages/frame/frame_menus.h"

namespace {

using namespace frame_commands;

// Ids handed to the text service, except the last, which is a guide topic. The two wide strings
// after them are shown as they stand, without a lookup.
constexpr std::uint32_t kMissingDocumentText = 0x40000;   // error.opendocument
constexpr std::uint32_t kAskRestoreSetupText = 0x30000;   // text.askrestoredefaultsetup
constexpr std::uint32_t kAskClearRecentText = 0x30001;    // text.askclearrecentprojects
constexpr std::uint32_t kProjectWindowTopic = 0x10000;    // app.page
constexpr std::wstring_view kNoBrowser = L"Could not open a web browser.";
constexpr std::wstring_view kAskRestoreProfiles =
    L"Restoring the default editor profiles will overwrite your current editor profiles.\n\nAre you sure you "
    L"want to restore the default editor profiles?";

// The addresses of the maker's site, its community and its video channel.
constexpr const wchar_t* kWebSitePage = L"https://www.morbrix.example/";
constexpr const wchar_t* kCommunityPage = L"https://community.morbrix.example/latest-activity/";
constexpr const wchar_t* kVideoChannelPage = L"https://video.morbrix.example/channel/morbrix";

// Lets a command skip an unset service, since calling an empty std::function throws. A result of
// the service is dropped, so calls whose outcome matters test the service themselves.
template <typename F, typename... A>
void Call(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}

std::wstring Text(const FrameCommandServices& s, std::uint32_t id) { return s.text ? s.text(id) : std::wstring(); }

void ShowError(const FrameCommandServices& s, std::wstring_view text) { Call(s.showError, text); }

// An unset confirm service counts as No, so the restore and clear commands cannot run unasked.
bool Confirm(const FrameCommandServices& s, std::wstring_view text) { return s.confirm && s.confirm(text); }

void ShowGuideTopic(const FrameCommandServices& s, std::uint32_t topic) {
  // An unset service is treated like a failed one: both lead to the error box.
  if (!s.showGuideTopic || !s.showGuideTopic(topic)) ShowError(s, Text(s, kMissingDocumentText));
}

void OpenAddress(const FrameCommandServices& s, const wchar_t* address) {
  if (!s.openAddress || !s.openAddress(address)) ShowError(s, kNoBrowser);
}

void ExploreFolder(const FrameCommandServices& s, const std::function<std::wstring()>& folder) {
  // The folder is asked for at the moment of the command, so a changed setting takes effect at
  // once.
  if (folder) Call(s.exploreFolder, folder());
}

std::optional<std::wstring> ChooseFile(const FrameCommandServices& s, int commandId) {
  // Without a chooser the result is the same as a cancelled dialog, so callers have one case to
  // handle.
  return s.chooseFile ? s.chooseFile(commandId) : std::nullopt;
}

void ReportUnwritten(const FrameCommandServices& s, const std::wstring& path) {
  // Queued for the idle step, unlike the guide and browser errors, which are shown at once.
  Call(s.queueError, L"Could not write the file \"" + path + L"\".");
}

// A chosen file is read by the service; nothing is written back to it.
void ReadChosenFile(const FrameCommandServices& s, int commandId, const std::function<void(IniFile&)>& read) {
  const std::optional<std::wstring> path = ChooseFile(s, commandId);
  if (!path) return;
  IniFile file(*path);
  if (read) read(file);
  // Drops whatever the service may have changed in the file object while reading, which keeps the
  // chosen file as it was.
  file.DiscardChanges();
}

void SaveColorTheme(const FrameCommandServices& s) {
  // Checked before the dialog opens, so the user is not asked for a file that nothing could fill.
  // SaveSetup does the same.
  if (!s.colors) return;
  const std::optional<std::wstring> path = ChooseFile(s, kSaveColorTheme);
  if (path && !WriteColorThemeFile(*path, s.colors())) ReportUnwritten(s, *path);
}

void SaveSetup(const FrameCommandServices& s) {
  if (!s.saveSetup) return;
  const std::optional<std::wstring> path = ChooseFile(s, kSaveSetup);
  if (!path) return;
  IniFile setup(*path);
  s.saveSetup(setup);
  // Save comes before DiscardChanges, which would otherwise drop the values just set. After a
  // failed write the discard gives them up instead of leaving them pending.
  if (!setup.Save()) ReportUnwritten(s, *path);
  setup.DiscardChanges();
}

void OpenProjectAndShow(const FrameCommandServices& s) {
  if (!s.openProject) return;
  Project* project = s.openProject();
  if (project == nullptr) return;
  DatabaseObject* shown = nullptr;
  {
    // The shared lock covers only the search of the project's tree. The block ends before the show
    // service is called, so that service runs without this hold.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    shown = ObjectToShowOnOpening(hold, *project);
  }
  Call(s.show, shown);
}

}  // namespace

DatabaseObject* ObjectToShowOnOpening(const LockToken& /*token*/, Project& project) {
  DatabaseObject* first = project.FindFirst(ObjectType::Arrangement);
  // Looks for a second arrangement after the first, so none or several both give the project and
  // only exactly one gives the arrangement. The search stops at the second and need not count the
  // rest.
  if (first == nullptr || DatabaseObject::FindNext(&project, first) != nullptr) return &project;
  return first;
}

bool WriteColorThemeFile(const std::wstring& path, const ColorSetup& colors) {
  IniFile theme(path);
  // Empties the file object first, so that entries of a file being overwritten do not survive next
  // to the identity and the colours.
  theme.Clear();
  theme.SetValue("Identity", "ApplicationName", "Tarvik");
  colors.Save(theme);
  // The outcome is kept before the discard, as the caller reports a failed write from it.
  const bool written = theme.Save();
  theme.DiscardChanges();
  return written;
}

bool ExecuteFrameCommand(int commandId, const FrameCommandServices& s) {
  // Handled ahead of the switch because only the first of the four ids has a constant. The upper
  // bound is exclusive: 32799 gives screen 3, and 32800 falls through to the switch.
  if (commandId >= kScreen1 && commandId < kScreen1 + 4) {
    Call(s.switchScreen, commandId - kScreen1);
    return true;
  }
  switch (commandId) {
    case kAbout: Call(s.showAbout); return true;
    case kGuide: ShowGuideTopic(s, kProjectWindowTopic); return true;
    // The command id doubles as the guide's topic id here and in the next case, while kGuide uses
    // a topic of its own.
    case kKeyShortcuts: ShowGuideTopic(s, static_cast<std::uint32_t>(kKeyShortcuts)); return true;
    case kReleaseHistory: ShowGuideTopic(s, static_cast<std::uint32_t>(kReleaseHistory)); return true;
    case kWebSite: OpenAddress(s, kWebSitePage); return true;
    case kCommunity: OpenAddress(s, kCommunityPage); return true;
    case kVideoChannel: OpenAddress(s, kVideoChannelPage); return true;
    case kExit: Call(s.quit); return true;
    case kResetMidi: Call(s.resetMidi); return true;
    // These five share one service, which tells the dialogs apart by the id passed on.
    case kInterfaces:
    case kPreferences:
    case kColors:
    case kFavorites:
    case kProfiles: Call(s.showSetupDialog, commandId); return true;
    case kWindows: Call(s.showWindowsDialog); return true;
    case kRestoreDefault:
      // Declining still returns true, because the id was recognised.
      if (Confirm(s, Text(s, kAskRestoreSetupText))) Call(s.restoreDefaultSetup);
      return true;
    case kRestoreDefaultProfiles:
      if (Confirm(s, kAskRestoreProfiles)) Call(s.restoreDefaultProfiles);
      return true;
    case kLoadColorTheme: ReadChosenFile(s, kLoadColorTheme, s.applyColorTheme); return true;
    case kSaveColorTheme: SaveColorTheme(s); return true;
    case kLoadSetup: ReadChosenFile(s, kLoadSetup, s.restoreSetup); return true;
    case kSaveSetup: SaveSetup(s); return true;
    case kExploreSetupFolder: ExploreFolder(s, s.setupFolder); return true;
    case kProjectWindow: Call(s.openWindowOfType, FrameWindowKind::kProject); return true;
    case kLinkProjectWindows: Call(s.toggleLinkProjectWindows); return true;
    case kInspectorWindow: Call(s.openWindowOfType, FrameWindowKind::kInspector); return true;
    case kBrowserWindow: Call(s.openWindowOfType, FrameWindowKind::kBrowser); return true;
    case kHelpWindow: Call(s.openWindowOfType, FrameWindowKind::kHelp); return true;
    case kHelpSidebar: Call(s.toggleHelpSidebar); return true;
    case kNewProject:
      // A null project, as at the limit, shows nothing. The project itself is shown, so no search
      // under the lock is needed as in OpenProjectAndShow.
      if (Project* project = s.newProject ? s.newProject() : nullptr) Call(s.show, static_cast<DatabaseObject*>(project));
      return true;
    case kOpenProject: OpenProjectAndShow(s); return true;
    case kSaveAllChanges: Call(s.saveAllChanges); return true;
    case kExploreProjectsFolder: ExploreFolder(s, s.projectsFolder); return true;
    case kRefreshProjects: Call(s.refreshProjects); return true;
    case kClearRecent:
      if (Confirm(s, Text(s, kAskClearRecentText))) Call(s.clearRecentProjects);
      return true;
    case kCloseAll: Call(s.closeAllProjects); return true;
    case kProductMenuId:
    case kSetupMenuId:
    case kWindowMenuId: Call(s.showMenu, commandId); return true;
    // False leaves the id to the caller as not one of the frame's.
    default: return false;
  }
}
