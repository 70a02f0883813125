#pragma once
// The keys a project window frame keeps in its window's section and in the
// four page sections named by appending "Inspector", "Browser", "Start" and
// "Help" to it. A missing key keeps the current value. The track inspector
// and the browser page write further keys into their sections; until they
// read them themselves, the frame keeps those keys as read and writes them
// back, so that every save writes whole sections.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/setup/ini_file.h"

struct FramePageKeys {
  std::int32_t width = 0;
  bool open = false;
  // The other keys of the section, in file order.
  std::vector<IniFile::KeyValue> kept;
};

struct FrameSettings {
  // Positions in the editor profile list; -1: none.
  std::int32_t arrangementProfile = -1;
  std::int32_t soundProfile = -1;
  bool autoHideMenuBar = false;
  FramePageKeys inspector{300, false, {}};
  FramePageKeys browser{450, false, {}};
  FramePageKeys help{450, false, {}};
  std::int32_t tileHeight = 200;
  bool showFileDetails = true;
};

struct FrameSettingsRead {
  bool autoHideRead = false;
  // AutoHideMenuBar, a PageWidth, a PageOpen or TileHeight was present: the
  // frame lays itself out again.
  bool layoutKeysRead = false;
};

// Reads the keys present. A profile number past the end of a list of
// `profileCount` profiles, or negative, gives none. Opening the inspector
// closes the browser and the other way round; the browser is read last.
FrameSettingsRead LoadFrameSettings(IniFile& setup, std::string_view section, std::int32_t profileCount,
                                    FrameSettings& settings);
// Writes every key, the kept ones too; the profile numbers only when set.
void SaveFrameSettings(IniFile& setup, std::string_view section, const FrameSettings& settings);
