#pragma once
// The program opened on a project through Open Project, and pictures of its
// main window compared with the reference pictures of the program tests.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/app/application/program_process_win32.h"
#include "tests/gui/images/screen_shots_win32.h"

namespace tarvik_test {

// Starts Tarvik (answering the first start's question when firstStart),
// waits for its main window and opens the project (a Windows path) through
// the file dialog of Open Project; the main window after the editor's
// first paint, or null.
inline HWND StartProgramOnProject(PROCESS_INFORMATION& process, const char* project, bool firstStart = false) {
  if (!StartProgram({}, process)) return nullptr;
  if (firstStart && !CreateDocumentsFolderWhenAsked(process.dwProcessId)) return nullptr;
  HWND window = WaitForMainWindow(process.dwProcessId);
  if (window == nullptr) return nullptr;
  Sleep(1000);
  const std::wstring path(project, project + std::strlen(project));
  if (!OpenProjectThroughTheFileDialog(process.dwProcessId, window, path)) return nullptr;
  Sleep(3000);  // the page, the editor and its first paint
  return window;
}

// The pixels of the window's area, which must equal the reference picture
// NAME.png.
inline std::vector<std::uint8_t> ExpectShotMatches(HWND window, const Rect& area, const char* name) {
  const std::vector<std::uint8_t> pixels = CaptureRect(window, area);
  const ShotComparison shot = CheckReferenceShot(pixels, {area.width, area.height}, name);
  EXPECT_TRUE(shot.referenceMatchesSize) << name;
  EXPECT_EQ(shot.differingPixels, 0) << name << " first at " << shot.firstDifference.x << ","
                                     << shot.firstDifference.y;
  return pixels;
}

}  // namespace tarvik_test
