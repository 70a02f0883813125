#pragma once
// Save All in a running program, for the program tests that read the
// saved project back with probe.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/program/application/probe_run_win32.h"
#include "tests/program/application/program_process_win32.h"

namespace tarvik_test {

inline constexpr int kSaveAllCommand = 32912;

inline std::uint64_t FileWriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Save All; true once the project file was written anew and the save's
// dialog is gone.
inline bool SaveAll(HWND window, const std::wstring& projectPath) {
  const std::uint64_t before = FileWriteTime(projectPath);
  PostMessageW(window, WM_COMMAND, kSaveAllCommand, 0);
  const bool saved = WaitUntil([&] { return FileWriteTime(projectPath) != before; }, 30000);
  Sleep(1000);
  return WaitUntilSavingEnds(window) && saved;
}

// What `probe project tracks` prints for the file.
inline std::string ProbeTracks(const std::wstring& probe, const std::wstring& project) {
  return RunProbe(probe, L"project tracks \"" + project + L"\"");
}

// How many tracks ProbeTracks printed.
inline int ProbedTrackCount(const std::string& tracks) {
  int count = 0;
  for (std::size_t at = 0; (at = tracks.find("\n  track ", at)) != std::string::npos; at += 9) ++count;
  return count;
}

// A number after a word (" gain ", " pan ") on the named track's line of
// what ProbeTracks printed; 0 when probe names none.
inline int ProbedTrackNumber(const std::string& tracks, const std::string& name, const std::string& word) {
  const std::size_t line = tracks.find("\"" + name + "\"");
  const std::size_t at = tracks.find(word, line);
  const std::size_t end = tracks.find('\n', line);
  return line == std::string::npos || at == std::string::npos || at > end ? 0
                                                                           : std::atoi(tracks.c_str() + at + word.size());
}

// The gain of the named track (hundredths of a decibel) and its pan
// (-100..100).
inline int ProbedTrackGain(const std::string& tracks, const std::string& name) {
  return ProbedTrackNumber(tracks, name, " gain ");
}
inline int ProbedTrackPan(const std::string& tracks, const std::string& name) {
  return ProbedTrackNumber(tracks, name, " pan ");
}

// Whether the named track's line of what ProbeTracks printed says " mute".
inline bool ProbedTrackMuted(const std::string& tracks, const std::string& name) {
  const std::size_t line = tracks.find("\"" + name + "\"");
  return line != std::string::npos && tracks.substr(line, tracks.find('\n', line) - line).find(" mute") != std::string::npos;
}

}  // namespace tarvik_test
