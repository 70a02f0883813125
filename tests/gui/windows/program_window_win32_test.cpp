// Tarvik.exe on the virtual display: its main window comes up with the
// expected layout and ends the program when closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/start_window.h"
#include "gui/bitmap/bitmap.h"
#include "tests/support/wait_until.h"

namespace {

// Builds the path from the test's own location, so the working directory does not matter. Cutting
// one past the last separator keeps the backslash that the relative part needs.
std::wstring ProgramPath() {
  wchar_t self[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, self, static_cast<DWORD>(std::size(self)));
  std::wstring folder(self, length);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  return folder + L"..\\..\\bin\\Tarvik.exe";  // tests/gui/ beside bin/
}

// Blue, green, red as a colour value stores them.
std::array<int, 3> Bgr(ColorValue color) {
  // Red is in the lowest byte, so 0x332211 becomes {0x33, 0x22, 0x11}, the order of the bytes in a
  // captured pixel.
  return {static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
          static_cast<int>(color & 0xFF)};
}

TEST(ProgramWindow, OpensWithTheStripAndTwoPanelsAndClosesTheProgram) {
  const std::wstring program = ProgramPath();
  // A build without the program skips the test instead of failing it.
  if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "Tarvik.exe not built";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it needs a modifiable string; the quotes
  // keep a path with spaces in one piece.
  std::wstring commandLine = L"\"" + program + L"\"";
  ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process));
  HWND window = nullptr;
  // The new process creates its window in its own time, so the test polls by class name until it
  // is visible, for up to 20 seconds.
  ASSERT_TRUE(tarvik_test::WaitUntil([&] {
    window = FindWindowW(L"TarvikMain", nullptr);
    return window != nullptr && IsWindowVisible(window);
  }, 20000));
  Sleep(700);  // the first paint

  RECT frame, client;
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  EXPECT_EQ(frame.right - frame.left, 960);
  EXPECT_EQ(frame.bottom - frame.top, 600);
  POINT origin{0, 0};
  // The probes are in client coordinates and the capture in screen coordinates; this origin is
  // added to get from one to the other.
  ClientToScreen(window, &origin);
  Bitmap screen;
  // Captures the whole screen, so another window lying over this one would change the probed
  // colours.
  ASSERT_TRUE(screen.CaptureScreen());
  const int w = client.right;
  const int h = client.bottom;
  const int top = StartWindow::kStripHeight + StartWindow::kMargin;
  // The margin left of the left panel, the panel itself and the margin between the panels.
  const int rightX = 2 * StartWindow::kMargin + StartWindow::kLeftWidth;
  struct Probe {
    const char* what;
    int x, y;
    ColorValue color;
  };
  // Most points lie a few pixels from an edge, on both sides of it, so a panel that is shifted or
  // wrongly sized meets the wrong colour. The far corner is the last pixel inside the right panel.
  const Probe probes[] = {
      {"strip", 10, 10, StartWindow::kStrip},
      {"strip's right end", w - 2, StartWindow::kStripHeight - 1, StartWindow::kStrip},
      {"margin below the strip", 100, StartWindow::kStripHeight + 2, StartWindow::kBackground},
      {"left panel", StartWindow::kMargin + 3, top + 3, StartWindow::kLeftPanel},
      {"between the panels", rightX - 3, top + 20, StartWindow::kBackground},
      {"right panel", rightX + 3, top + 3, StartWindow::kRightPanel},
      {"right panel's far corner", w - StartWindow::kMargin - 1, h - StartWindow::kMargin - 1,
       StartWindow::kRightPanel},
      {"right margin", w - 3, top + 20, StartWindow::kBackground},
      {"bottom margin", 100, h - 3, StartWindow::kBackground},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    // Rows count from the top of the screen, with three bytes to a pixel.
    const std::uint8_t* pixel = screen.GetRows()[origin.y + p.y] + (origin.x + p.x) * 3;
    EXPECT_EQ((std::array<int, 3>{pixel[0], pixel[1], pixel[2]}), Bgr(p.color));
  }

  // Posted so that the test does not wait inside the other process; the wait below has a time
  // limit instead.
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
  // Starts as 1, so a query that fails cannot pass for exit code 0.
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  // Ends a program that outlasted the wait, so it does not stay on the display for later tests.
  if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  // CreateProcessW hands over two handles, and closing them does not end the process.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace
