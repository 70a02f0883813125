#pragma once
// What the window layout in the setup file asks to restore: the screen
// layout number and the [Window{n}] sections with their window types, read
// without creating anything, so that the numbers are checked before any
// window is made.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class IniFile;

// No process has more windows than this (the system's default quota of
// window objects per process); a larger WindowCount is cut to it.
constexpr int kMaxRestoredWindows = 10000;

struct StoredWindow {
  std::string section;  // "Window{n}"
  std::string type;     // its WindowType
};

struct StoredWindowLayout {
  std::optional<int> screen;  // [Settings] CurrentScreenNo, when it reads
  // False when WindowCount is missing or not a number: the windows of the
  // program then stay as they are.
  bool replacesWindows = false;
  // In section order. The reading stops at the first missing section; a
  // section without a WindowType is passed over.
  std::vector<StoredWindow> windows;
};

StoredWindowLayout ReadStoredWindowLayout(IniFile& setup);
