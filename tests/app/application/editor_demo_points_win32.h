#pragma once
// Points of the editor demo (probe project demo) as the main window shows
// it at 1600 x 1000, for the program tests that click into it.

#include <windows.h>

namespace tarvik_test {

// The first row's first "Melody" box in the Tracks pane; a double click
// opens the sequence in a window of its own showing its notes.
inline constexpr POINT kMelodyBox{330, 280};

}  // namespace tarvik_test
