#pragma once
// The browser page's keys in its host's setup section. Missing keys keep
// the current values, booleans are true only for "1", numbers that do not
// parse keep the current values; the audition gain is held to its range.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class IniFile;

struct BrowserSettings {
  bool showObjectBrowser = true;
  bool showFileBrowser = true;
  bool stickieNotes = false;
  bool dragReorder = false;
  bool allFiles = false;
  bool favoriteButtons = true;
  bool auditionControls = true;
  bool auditionAuto = false;
  std::int32_t auditionGainValue = 0;
  bool auditionOnFocusTrack = true;
  bool auditionOnBarStart = true;
  std::int32_t objectBrowserWidth = 200;
};

// The stored folder, when the key is present.
std::optional<std::wstring> ReadBrowserSettings(IniFile& setup, std::string_view section, BrowserSettings& settings);
void WriteBrowserSettings(IniFile& setup, std::string_view section, const BrowserSettings& settings,
                          std::wstring_view folder);
