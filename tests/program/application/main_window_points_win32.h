#pragma once
// Points of the main window at 1600 x 1000 and B = 21 that the program
// tests click, whatever project it shows.

#include <windows.h>

namespace tarvik_test {

// The Inspector tab, left of the page tabs.
inline constexpr POINT kInspectorTab{43, 36};
// The editor button right of the selector of a one-track project's plug-in
// in the Inspector page's rack.
inline constexpr POINT kRackEditorButton{281, 207};

}  // namespace tarvik_test
