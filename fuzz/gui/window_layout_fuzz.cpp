// The window layout of a setup file on arbitrary text: what it asks to
// restore is bounded by the sections there, numbered from 1 without a gap,
// and by the windows a process can have, whatever WindowCount says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/setup/ini_file.h"
#include "fuzz/support/fuzz_input_file.h"
#include "gui/windows/window_layout_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".ini");
  IniFile setup(input.Write(data, size));
  const StoredWindowLayout layout = ReadStoredWindowLayout(setup);
  if (!layout.replacesWindows && !layout.windows.empty()) std::abort();
  if (layout.windows.size() > std::size_t(kMaxRestoredWindows)) std::abort();
  int previous = 0;
  for (const StoredWindow& window : layout.windows) {
    if (window.section.rfind("Window", 0) != 0) std::abort();
    const int number = std::stoi(window.section.substr(6));
    if (number <= previous) std::abort();
    for (int n = previous + 1; n <= number; ++n)
      if (!setup.HasSection("Window" + std::to_string(n))) std::abort();
    if (setup.GetValue(window.section, "WindowType") != window.type) std::abort();
    previous = number;
  }
  return 0;
}
