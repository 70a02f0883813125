#pragma once
// Points of the editor demo (probe project editor-demo) as the main window
// shows it at 1600 x 1000, for the program tests that click into it, and
// what probe reads of it once saved.

#include <windows.h>

#include <regex>
#include <string>

#include "tests/program/application/probe_run_win32.h"

namespace tarvik_test {

// The first row's first "Melody" box in the Tracks pane; a double click
// opens the sequence, edited under the box, in an editor window showing
// its notes.
inline constexpr POINT kMelodyBox{330, 280};
// The title of the editor window that edits Melody under such a box, in
// place inside the demo's arrangement.
inline constexpr wchar_t kMelodyEditorTitle[] = L"Tracks Demo \\ Melody";

// How many events `probe project dump` counts in the Melody sequence; -1
// when it lists none.
inline int MelodyEvents(const std::wstring& probe, const std::wstring& project) {
  const std::string dump = RunProbe(probe, L"project dump \"" + project + L"\"");
  std::smatch match;
  static const std::regex melody("\"Melody\"[^\\n]* events (\\d+)");
  return std::regex_search(dump, match, melody) ? std::stoi(match[1]) : -1;
}

}  // namespace tarvik_test
