#pragma once
// Pictures of the program's main window compared with the reference
// pictures of the program tests.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/program/application/program_process_win32.h"
#include "tests/gui/images/screen_shots_win32.h"

namespace tarvik_test {

// The window's client area, for pictures of all of it.
inline Rect ClientArea(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {0, 0, int(client.right), int(client.bottom)};
}

// The pixels of the window's area, which must equal the reference picture
// NAME.png. On a loaded machine the program may still be repainting when the
// first picture is taken, so a differing one is taken again for a few
// seconds before it counts (pictures being renewed are taken once). With
// TARVIK_FAILED_SHOTS naming a folder, a picture that differs is kept there.
// A state that comes from background work (a sound's overview, say) may
// take longer: patienceMs says how long. allowedPixels: how many pixels may
// differ (a waveform whose peaks may come from the samples or from the
// overview computed later, one row apart at a column's edge).
inline std::vector<std::uint8_t> ExpectShotMatches(HWND window, const Rect& area, const char* name,
                                                   int patienceMs = 4000, int allowedPixels = 0) {
  std::vector<std::uint8_t> pixels = CaptureRect(window, area);
  ShotComparison shot = CheckReferenceShot(pixels, {area.width, area.height}, name);
  for (int retry = 0; retry < patienceMs / 500 && ShotsCaptureFolder() == nullptr && shot.referenceMatchesSize &&
                      shot.differingPixels > allowedPixels;
       ++retry) {
    Sleep(500);
    pixels = CaptureRect(window, area);
    shot = CheckReferenceShot(pixels, {area.width, area.height}, name);
  }
  // A picture that still differs (or has no reference of its size) is kept
  // for a look when asked for.
  if (const char* failed = std::getenv("TARVIK_FAILED_SHOTS");
      failed != nullptr && (shot.differingPixels > allowedPixels || !shot.referenceMatchesSize))
    WriteShotBmp(std::string(failed) + "\\" + name + ".bmp", {area.width, area.height}, pixels);
  EXPECT_TRUE(shot.referenceMatchesSize) << name;
  EXPECT_LE(shot.differingPixels, allowedPixels) << name << " first at " << shot.firstDifference.x << ","
                                                 << shot.firstDifference.y;
  return pixels;
}

// Waits until two pictures of the window's area a moment apart are the
// same: a dialog that has just opened may still be painting its controls.
inline bool WaitUntilSteady(HWND window, const Rect& area, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  std::vector<std::uint8_t> before = CaptureRect(window, area);
  do {
    Sleep(500);
    std::vector<std::uint8_t> now = CaptureRect(window, area);
    if (now == before) return true;
    before = std::move(now);
  } while (GetTickCount() - start < timeoutMs);
  return false;
}

// Waits until the window's area shows something other than black: a window
// that is shown before its content was made (a plug-in's editor whose
// instance is still starting) stays black and takes no clicks until then.
inline bool WaitUntilPainted(HWND window, const Rect& area, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  do {
    const std::vector<std::uint8_t> pixels = CaptureRect(window, area);
    for (const std::uint8_t byte : pixels)
      if (byte != 0) return true;
    Sleep(250);
  } while (GetTickCount() - start < timeoutMs);
  return false;
}

}  // namespace tarvik_test
