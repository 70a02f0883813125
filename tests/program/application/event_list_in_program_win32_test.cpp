// Tarvik.exe's Event List pane as a user meets it (run by run_event_list.sh
// in a fresh Wine prefix): the setup's Tracks profile gains an Event List
// pane at its bottom, Open Project shows the editor demo's arrangement, the
// pane lists its events, an X pointer click on a row selects that row's
// event alone and the Down key then selects the next row's. Each state of
// the pane is compared with its reference picture.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// The pane's fixed height, its rows' height and the width of the picture
// (the editor's left part, clear of the help sidebar); the first rows of
// the demo are its first Seq event, a Param event and its Sound event.
constexpr int kPaneHeight = 160;
constexpr int kRowHeight = 16;
constexpr int kShotWidth = 1000;

// Appends a fixed-height Event List pane to the setup's first profile.
void AddEventListPane() {
  IniFile setup(ProgramSetupFile());
  const int count = std::stoi(setup.GetValue("Editor1", "RegionCount").value_or("0"));
  ASSERT_GT(count, 0) << "the setup holds the default profiles";
  setup.SetInt("Editor1", "RegionCount", count + 1);
  const std::string section = "Editor1Region" + std::to_string(count + 1);
  setup.SetValue(section, "RegionType", "EventList");
  for (const char* key : {"MinHeight", "MaxHeight", "LastHeight"}) setup.SetInt(section, key, kPaneHeight);
  setup.SetValue(section, "BarWidth", "40");
  setup.SetValue(section, "PercentMode", "ValueAndBar");
  ASSERT_TRUE(setup.Save());
}

Rect PaneBand(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {0, int(client.bottom) - kPaneHeight, std::min(int(client.right), kShotWidth), kPaneHeight};
}

ShotComparison PaneShot(HWND window, const char* name) {
  const Rect band = PaneBand(window);
  return CheckReferenceShot(CaptureRect(window, band), {band.width, band.height}, name);
}

TEST(EventListInProgram, TheListShowsTheArrangementsEventsAndAClickSelectsOne) {
  const char* project = std::getenv("TARVIK_EVENT_LIST_PROJECT");
  if (project == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_event_list.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder and the setup";
  AddEventListPane();

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(1000);
  ASSERT_TRUE(OpenProjectThroughTheFileDialog(process.dwProcessId, window, FromUtf8(project)));
  Sleep(3000);  // the page, the editor and its first paint

  if (ShotsCaptureFolder() != nullptr) {
    RECT client{};
    GetClientRect(window, &client);
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(window, all), {all.width, all.height}, "event_list_window");
  }
  ShotComparison shot = PaneShot(window, "event_list_rows");
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "the rows: first difference at " << shot.firstDifference.x << ","
                                     << shot.firstDifference.y;

  // A click on the second row.
  const Rect band = PaneBand(window);
  POINT row{band.x + 200, band.y + kRowHeight + kRowHeight / 2};
  ClientToScreen(window, &row);
  ASSERT_TRUE(ClickAt(row));
  Sleep(1000);
  shot = PaneShot(window, "event_list_clicked");
  EXPECT_EQ(shot.differingPixels, 0) << "the clicked row alone is selected: first difference at "
                                     << shot.firstDifference.x << "," << shot.firstDifference.y;

  // The list keeps the keyboard after the click: Down selects the next row.
  SetForegroundWindow(window);
  ASSERT_TRUE(Xdotool(L"key Down"));
  Sleep(1000);
  shot = PaneShot(window, "event_list_down");
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "Down selects the next row alone: first difference at "
                                     << shot.firstDifference.x << "," << shot.firstDifference.y;

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
