/*
 * Numbers the commands that ExecuteFrameCommand dispatches on and that the frame's key table
 * sends. Some values travel on unchanged to services, such as the setup dialogs and the file
 * chooser, and kKeyShortcuts and kReleaseHistory also serve as guide topic ids, so renumbering one
 * reaches beyond the switch.
 */
#pragma once
// The application-level commands the project window frame carries out.

namespace frame_commands {

inline constexpr int kAbout = 32768;
inline constexpr int kGuide = 32769;
inline constexpr int kKeyShortcuts = 32770;
inline constexpr int kReleaseHistory = 32771;
inline constexpr int kWebSite = 32772;
inline constexpr int kCommunity = 32773;
inline constexpr int kVideoChannel = 32774;
inline constexpr int kExit = 32775;
inline constexpr int kResetMidi = 32776;
inline constexpr int kInterfaces = 32777;
inline constexpr int kPreferences = 32778;
inline constexpr int kColors = 32779;
inline constexpr int kFavorites = 32780;
inline constexpr int kProfiles = 32781;
inline constexpr int kWindows = 32782;
inline constexpr int kRestoreDefault = 32783;
inline constexpr int kRestoreDefaultProfiles = 32784;
inline constexpr int kLoadColorTheme = 32785;
inline constexpr int kSaveColorTheme = 32786;
inline constexpr int kLoadSetup = 32787;
inline constexpr int kSaveSetup = 32788;
inline constexpr int kExploreSetupFolder = 32789;
inline constexpr int kProjectWindow = 32790;
inline constexpr int kLinkProjectWindows = 32791;
inline constexpr int kInspectorWindow = 32792;
inline constexpr int kBrowserWindow = 32793;
inline constexpr int kHelpWindow = 32794;
inline constexpr int kHelpSidebar = 32795;
// Base of a block of four: the screen index is the id minus this value, so 32798 means index 2.
// The ids 32797 to 32799 have no constants and must stay free.
inline constexpr int kScreen1 = 32796;  // to 32799
inline constexpr int kNewProject = 32910;
inline constexpr int kOpenProject = 32911;
inline constexpr int kSaveAllChanges = 32912;
inline constexpr int kExploreProjectsFolder = 32913;
inline constexpr int kRefreshProjects = 32914;
inline constexpr int kClearRecent = 32915;
inline constexpr int kCloseAll = 32916;

}  // namespace frame_commands
