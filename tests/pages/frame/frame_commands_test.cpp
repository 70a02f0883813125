/*
 * Runs the frame's commands and builds its menus with no window, dialog or browser behind them.
 * The recorder hands the commands a set of services that append a line of text per call, so what a
 * command did can be compared as a list of strings. Failures are brought about by changing the
 * recorder's answers before the command runs, and the answers stay changed for the commands after
 * it. Saving commands write real files into a temporary folder, which are then read back. Menus go
 * to a recording sink, and its log is compared line by line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/setup/ini_file.h"
#include "gui/controls/color_setup.h"
#include "pages/frame/frame_command_ids.h"
#include "pages/frame/frame_commands.h"
#include "pages/frame/frame_menus.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace frame_commands;

// Services that record what the commands asked for.
struct CommandRecorder {
  std::vector<std::wstring> calls;
  // The answers the services give back. They are read at the time of the call, so a test may
  // change them between two commands.
  bool yes = true;
  bool guideLoaded = true;
  bool browserOpens = true;
  // The path picked in the file dialog. Empty means that the dialog was cancelled.
  std::optional<std::wstring> chosen;
  ColorSetup colors;

  // The services point back at this recorder, which must outlive them.
  FrameCommandServices Services() {
    FrameCommandServices s;
    // Makes a service without arguments that logs one fixed word. The word is captured by value
    // because the parameter is gone when the service is called.
    const auto note = [this](std::wstring what) { return [this, what] { calls.push_back(what); }; };
    s.showAbout = note(L"about");
    s.showWindowsDialog = note(L"windows");
    s.showSetupDialog = [this](int id) { calls.push_back(L"setup " + std::to_wstring(id)); };
    s.showError = [this](std::wstring_view text) { calls.push_back(L"error " + std::wstring(text)); };
    s.confirm = [this](std::wstring_view) { return yes; };
    s.queueError = [this](std::wstring_view text) { calls.push_back(L"queued " + std::wstring(text)); };
    // Turns an id into readable text, so an expected error names the id of its message and not the
    // wording.
    s.text = [](std::uint32_t id) { return L"text " + std::to_wstring(id); };
    s.showGuideTopic = [this](std::uint32_t id) {
      calls.push_back(L"topic " + std::to_wstring(id));
      return guideLoaded;
    };
    s.openAddress = [this](const std::wstring& address) {
      calls.push_back(L"open " + address);
      return browserOpens;
    };
    s.exploreFolder = [this](const std::wstring& folder) {
      calls.push_back(L"explore " + folder);
      return true;
    };
    s.setupFolder = [] { return std::wstring(L"C:\\Setup"); };
    s.projectsFolder = [] { return std::wstring(L"C:\\Projects"); };
    s.resetMidi = note(L"reset");
    s.restoreDefaultSetup = note(L"restore setup");
    s.restoreDefaultProfiles = note(L"restore profiles");
    s.chooseFile = [this](int id) {
      calls.push_back(L"choose " + std::to_wstring(id));
      return chosen;
    };
    s.colors = [this]() -> const ColorSetup& { return colors; };
    // Writes a single known value, enough to tell later that the setup went into the chosen file.
    s.saveSetup = [](IniFile& file) { file.SetValue("Settings", "WindowCount", "1"); };
    s.openWindowOfType = [this](FrameWindowKind kind) { calls.push_back(L"window " + std::to_wstring(int(kind))); };
    s.switchScreen = [this](int screen) { calls.push_back(L"screen " + std::to_wstring(screen)); };
    s.clearRecentProjects = note(L"clear recent");
    s.showMenu = [this](int id) { calls.push_back(L"menu " + std::to_wstring(id)); };
    return s;
  }
};

// Clears the log first, so the result holds this command's calls alone, and expects the id to be
// known.
std::vector<std::wstring> RunCommand(CommandRecorder& recorder, int id) {
  recorder.calls.clear();
  EXPECT_TRUE(ExecuteFrameCommand(id, recorder.Services())) << id;
  return recorder.calls;
}

using Calls = std::vector<std::wstring>;

}  // namespace

TEST(FrameCommands, EachCommandReachesItsService) {
  struct Case {
    int id;
    Calls calls;
  };
  // Some ids carry a number to their service: kScreen1 + 2 arrives as screen 2, counted from zero.
  // kClearRecent asks for confirmation first, which the recorder grants by default without logging
  // it.
  const Case cases[] = {
      {kAbout, {L"about"}},
      {kKeyShortcuts, {L"topic 32770"}},
      {kReleaseHistory, {L"topic 32771"}},
      {kResetMidi, {L"reset"}},
      {kProfiles, {L"setup 32781"}},
      {kWindows, {L"windows"}},
      {kRestoreDefault, {L"restore setup"}},
      {kExploreSetupFolder, {L"explore C:\\Setup"}},
      {kExploreProjectsFolder, {L"explore C:\\Projects"}},
      {kProjectWindow, {L"window 0"}},
      {kHelpWindow, {L"window 3"}},
      {kScreen1 + 2, {L"screen 2"}},
      {kClearRecent, {L"clear recent"}},
      {kSetupMenuId, {L"menu 65539"}},
  };
  CommandRecorder recorder;
  for (const Case& c : cases) EXPECT_EQ(RunCommand(recorder, c.id), c.calls) << c.id;
  // Ids that belong to no command are reported as not handled.
  EXPECT_FALSE(ExecuteFrameCommand(32917, recorder.Services()));
  EXPECT_FALSE(ExecuteFrameCommand(32767, recorder.Services()));
}

TEST(FrameCommands, FailuresAndRefusals) {
  CommandRecorder recorder;
  recorder.yes = false;
  EXPECT_EQ(RunCommand(recorder, kRestoreDefaultProfiles), Calls{});
  EXPECT_EQ(RunCommand(recorder, kClearRecent), Calls{});
  recorder.guideLoaded = false;
  // The topic is tried first, and the error follows only because that call returned false.
  EXPECT_EQ(RunCommand(recorder, kKeyShortcuts), (Calls{L"topic 32770", L"error text 262144"}));
  recorder.browserOpens = false;
  const Calls calls = RunCommand(recorder, kCommunity);
  ASSERT_EQ(calls.size(), 2u);
  // Only the path is checked, so the rest of the address may change without breaking the test.
  EXPECT_NE(calls[0].find(L"/latest-activity/"), std::wstring::npos);
  EXPECT_EQ(calls[1], L"error Could not open a web browser.");
  // A cancelled file dialog ends the command.
  EXPECT_EQ(RunCommand(recorder, kSaveColorTheme), Calls{L"choose 32786"});
}

TEST(FrameCommands, SavedFilesAreWrittenOrTheFailureIsQueued) {
  tarvik_test::TempFolder folder;
  CommandRecorder recorder;
  // The leading zeros matter: the value has to be written as 00123456 to have the eight digits
  // checked below.
  recorder.colors.trackColor = 0x00123456;
  recorder.chosen = folder.Path(L"theme.ini");
  RunCommand(recorder, kSaveColorTheme);
  {
    IniFile theme(*recorder.chosen);
    std::vector<std::string> sections;
    for (const IniFile::KeyValue& entry : theme.AllEntries()) {
      // Notes a section only when it differs from the one before, so a section written in two
      // separate pieces would be listed twice and fail the comparison.
      if (sections.empty() || sections.back() != entry.section) sections.push_back(entry.section);
      // Searching backwards from position 0 can only match at the start, which makes this a test
      // for the prefix.
      if (entry.section == "Colors" && entry.key.rfind("Color", 0) == 0) {
        EXPECT_EQ(entry.value.size(), 8u) << entry.key;  // "%08X"
      }
    }
    EXPECT_EQ(sections, (std::vector<std::string>{"Identity", "Colors"}));
    EXPECT_EQ(theme.GetValue("Identity", "ApplicationName"), "Tarvik");
    ColorSetup loaded;
    loaded.Load(theme);
    EXPECT_EQ(loaded.trackColor, 0x00123456u);
  }
  recorder.chosen = folder.Path(L"setup.ini");
  RunCommand(recorder, kSaveSetup);
  EXPECT_EQ(IniFile(*recorder.chosen).GetValue("Settings", "WindowCount"), "1");

  // A folder that does not exist: nothing can be written.
  for (const int id : {kSaveColorTheme, kSaveSetup}) {
    // The folder is never created, so opening the file for writing must fail. The log then has the
    // dialog first and the queued error second.
    recorder.chosen = folder.Path(L"missing") + L"/x.ini";
    const Calls calls = RunCommand(recorder, id);
    ASSERT_EQ(calls.size(), 2u) << id;
    EXPECT_EQ(calls[1].rfind(L"queued ", 0), 0u) << id;
  }
}

TEST(FrameMenus, ItemsSeparatorsAndChecks) {
  const auto build = [](int menuId, const FrameMenuState& state) {
    RecordingMenuSink sink;
    MenuBuilder menu(sink);
    EXPECT_TRUE(BuildFrameMenu(menu, menuId, state));
    std::vector<std::wstring> log;
    // Each logged line starts with two characters that the expected lists leave out. A line
    // shorter than that would make substr throw.
    for (const std::wstring& line : sink.log) log.push_back(line.substr(2));
    return log;
  };
  using Log = std::vector<std::wstring>;
  // The first field of the state becomes the caption of 32768. The other items have no caption
  // here.
  EXPECT_EQ(build(kProductMenuId, {L"&About Tarvik", true, 0}),
            (Log{L"32768 &About Tarvik", L"---", L"32769 ", L"32770 ", L"32771 ", L"---", L"32772 ", L"32773 ",
                 L"32774 ", L"---", L"32775 "}));
  EXPECT_EQ(build(kSetupMenuId, {}),
            (Log{L"32776 ", L"---", L"32777 ", L"32778 ", L"32779 ", L"32780 ", L"32781 ", L"32782 ", L"---",
                 L"32783 ", L"32784 ", L"---", L"32785 ", L"32786 ", L"---", L"32787 ", L"32788 ", L"---",
                 L"32789 "}));
  // The 2 checks the third of the four items from 32796, which is 32798, and unchecks its
  // neighbours. The false is what leaves 32791 unchecked.
  EXPECT_EQ(build(kWindowMenuId, {L"", false, 2}),
            (Log{L"32790 ", L"32791 ", L"---", L"32792 ", L"32793 ", L"32794 ", L"---", L"32796 ", L"32797 ",
                 L"32798 ", L"32799 ", L"uncheck 32791", L"uncheck 32796", L"uncheck 32797", L"check 32798",
                 L"uncheck 32799"}));
  RecordingMenuSink sink;
  MenuBuilder menu(sink);
  // An id that names no menu is refused.
  EXPECT_FALSE(BuildFrameMenu(menu, 65540, {}));
}
