// A further project window in Tarvik.exe (run by run_project_window.sh in a
// fresh prefix): opened by New Project Window, it comes back from the setup
// file at the next starts in front of the main window, as it was left
// (normal, maximised or minimised), and paints its frame there and after
// it is restored instead of staying black. A message box over the main
// window (Open Project on a file already open) leaves it in front too.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

constexpr int kNewProjectWindowCommand = 32790;
constexpr wchar_t kProjectWindowTitle[] = L"Tarvik - Window #1";
// Where a new project window opens (its frame).
constexpr RECT kNormal{50, 50, 850, 650};

// The share of black pixels in a capture, in percent.
int BlackPercent(const std::vector<std::uint8_t>& pixels, const Rect& area) {
  const std::int64_t stride = ShotStride(area.width);
  std::int64_t black = 0;
  for (std::int32_t y = 0; y < area.height; ++y)
    for (std::int32_t x = 0; x < area.width; ++x) {
      const std::uint8_t* p = &pixels[static_cast<std::size_t>(y * stride + x * 3)];
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) ++black;
    }
  return static_cast<int>(black * 100 / (std::int64_t(area.width) * area.height));
}

// Starts the program and waits for the project window the setup brings
// back; null when one of the two did not come.
HWND StartWithRestoredWindow(PROCESS_INFORMATION& process, HWND& main) {
  if (!StartProgram({}, process)) return nullptr;
  main = WaitForMainWindow(process.dwProcessId);
  if (main == nullptr) return nullptr;
  HWND restored = WaitForProcessWindowTitled(process.dwProcessId, kProjectWindowTitle, 30000);
  if (restored == nullptr || !WaitUntil([&] { return IsWindowVisible(restored) != FALSE; }, 30000)) return nullptr;
  return restored;
}

// Waits until the window's client area has settled and tells whether it
// is mostly painted; the picture is kept for a look when asked for.
bool PaintsItsFrame(HWND window, const char* name) {
  const Rect area = ClientArea(window);
  if (area.width < 100 || area.height < 100) {
    ADD_FAILURE() << name << ": client area " << area.width << " x " << area.height;
    return false;
  }
  WaitUntilSteady(window, area, 20000);
  const std::vector<std::uint8_t> pixels = CaptureRect(window, area);
  if (const char* failed = std::getenv("TARVIK_FAILED_SHOTS"))
    WriteShotBmp(std::string(failed) + "\\" + name + ".bmp", {area.width, area.height}, pixels);
  const int black = BlackPercent(pixels, area);
  EXPECT_LT(black, 50) << name << ": " << black << "% black";
  return black < 50;
}

// The titles of the process's shown top-level windows, front first.
std::string WindowOrder(DWORD processId) {
  std::string order;
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner != processId || !IsWindowVisible(w)) continue;
    wchar_t title[128]{};
    GetWindowTextW(w, title, 128);
    order += "\n  \"" + ToUtf8(title) + "\"";
  }
  return order;
}

// Whether the first window comes before the second in the window order.
bool InFrontOf(HWND front, HWND back) {
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == front) return true;
    if (w == back) return false;
  }
  return false;
}

}  // namespace

TEST(ProjectWindowInProgram, AProjectWindowBroughtBackOrRestoredPaintsItsFrame) {
  if (std::getenv("TARVIK_PROJECT_WINDOW_RUN") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_project_window.sh)";
  ASSERT_TRUE(FirstStartWritesTheSetup());
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND main = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(main, nullptr);
  PostMessageW(main, WM_COMMAND, kNewProjectWindowCommand, 0);
  HWND opened = WaitForProcessWindowTitled(process.dwProcessId, kProjectWindowTitle, 30000);
  ASSERT_NE(opened, nullptr) << "New Project Window opens one";
  ASSERT_TRUE(WaitUntilPainted(opened, ClientArea(opened), 30000)) << "a new project window paints";
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForExitCode(process), 0);

  // The setup brings it back as it was left: normal, maximised or
  // minimised; then it is restored as its title bar's buttons do.
  struct Case {
    const char* frame;
    const char* name;
  } cases[] = {{"Normal", "project_window_brought_back"},
               {"Maximized", "project_window_from_maximized"},
               {"Minimized", "project_window_from_minimized"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      IniFile setup(ProgramSetupFile());
      setup.SetValue("Window1", "WindowFrame", c.frame);
      ASSERT_TRUE(setup.Save());
    }
    HWND restored = StartWithRestoredWindow(process, main);
    ASSERT_NE(restored, nullptr) << "the setup brings the project window back";
    if (std::string(c.frame) == "Maximized") {
      EXPECT_TRUE(WaitUntil([&] { return IsZoomed(restored) != FALSE; }, 10000)) << "it comes back maximised";
      PaintsItsFrame(restored, "project_window_maximized");
    }
    if (std::string(c.frame) == "Minimized") {
      EXPECT_TRUE(WaitUntil([&] { return IsIconic(restored) != FALSE; }, 10000)) << "it comes back minimised";
    }
    if (std::string(c.frame) != "Normal") {
      PostMessageW(restored, WM_SYSCOMMAND, SC_RESTORE, 0);
      // Restored, it has its own place and size again.
      EXPECT_TRUE(WaitUntil(
          [&] {
            RECT now{};
            GetWindowRect(restored, &now);
            return IsZoomed(restored) == FALSE && IsIconic(restored) == FALSE && now.left == kNormal.left &&
                   now.top == kNormal.top && now.right == kNormal.right && now.bottom == kNormal.bottom;
          },
          20000))
          << "restored to its normal place";
    }
    PaintsItsFrame(restored, c.name);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process), 0);
  }
}

TEST(ProjectWindowInProgram, AMessageBoxOverTheMainWindowLeavesTheProjectWindowInFront) {
  if (std::getenv("TARVIK_PROJECT_WINDOW_RUN") == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_project_window.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  const char* probe = std::getenv("TARVIK_PROBE");
  ASSERT_NE(probe, nullptr) << "run_project_window.sh names the probe";
  constexpr wchar_t kDemoFile[] = L"C:\\Projects\\Demo\\Demo.tvk";
  CreateDirectoryW(L"C:\\Projects", nullptr);
  CreateDirectoryW(L"C:\\Projects\\Demo", nullptr);
  const std::string made = RunProbe(FromUtf8(probe), L"project demo \"" + std::wstring(kDemoFile) + L"\"");
  ASSERT_NE(made.find("status 0"), std::string::npos) << made;
  {
    // The project window of the test before comes back as well.
    IniFile setup(ProgramSetupFile());
    setup.SetValue("Window1", "WindowFrame", "Normal");
    setup.SetValue("OpenProjects", "File1", ToUtf8(kDemoFile));
    ASSERT_TRUE(setup.Save());
  }
  // Open Project sent by the main window's menu, then by the project
  // window's.
  for (const bool fromProjectWindow : {false, true}) {
    SCOPED_TRACE(fromProjectWindow ? "from the project window" : "from the main window");
    PROCESS_INFORMATION process{};
    HWND main = nullptr;
    HWND restored = StartWithRestoredWindow(process, main);
    ASSERT_NE(restored, nullptr) << "the setup brings the project window back";
    ASSERT_TRUE(WaitUntilPainted(restored, ClientArea(restored), 30000)) << "it paints";

    ASSERT_TRUE(OpenProjectThroughTheFileDialog(process.dwProcessId, fromProjectWindow ? restored : main, kDemoFile));
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
          // The message box has the program's name as its title.
          box = ShownWindowTitled(process.dwProcessId, main, L"Tarvik");
          return box != nullptr;
        },
        30000))
        << "the message box comes; shown:" << WindowOrder(process.dwProcessId);
    // Answered with the keyboard as a user does: the box hands the
    // activation back when it goes.
    EXPECT_TRUE(Xdotool(L"key Return"));
    ASSERT_TRUE(WaitUntil([&] { return IsWindow(box) == FALSE || IsWindowVisible(box) == FALSE; }, 30000));

    // The main window is raised after the box has gone, so the order has to
    // hold for a while, not only at one look.
    DWORD inFrontSince = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
          if (!InFrontOf(restored, main)) {
            inFrontSince = 0;
            return false;
          }
          if (inFrontSince == 0) inFrontSince = GetTickCount();
          return GetTickCount() - inFrontSince >= 3000;
        },
        30000))
        << "the project window stays in front of the main window; front first:" << WindowOrder(process.dwProcessId);
    PaintsItsFrame(restored, fromProjectWindow ? "project_window_after_its_message_box" : "project_window_after_message_box");
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process), 0);
  }
}
