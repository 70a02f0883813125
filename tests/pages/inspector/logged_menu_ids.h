#pragma once
// What a menu built into a recording sink holds, in one line: each logged
// item after its menu's number, ';' after each.

#include <string>

#include "tests/gui/windows/recording_menu_sink.h"

inline std::wstring LoggedMenuIds(const RecordingMenuSink& sink) {
  std::wstring ids;
  for (const std::wstring& line : sink.log) ids += line.substr(line.find(':') + 1) + L";";
  return ids;
}
