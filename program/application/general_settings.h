#pragma once
// The application's own options of [Settings] and [Export]: how they read
// from and write to the setup file. A value that is missing (or no number)
// leaves the member unchanged.

#include <cstdint>
#include <optional>

class IniFile;

struct GeneralSettings {
  bool helpSidebar = true;
  bool linkProjectWindows = true;
  // The transport's link of edit cursor and play cursor.
  bool linkEditAndPlayCursor = true;
  bool animations = true;
  bool toolMenus = false;
  bool reWire = true;
  bool jBridge = true;
  bool autoPower = true;
  bool releaseDrivers = false;
  bool pluginAutoSearch = true;
  std::int32_t pluginKnobMode = 0;
  std::int32_t cacheMaxMemMB = 512;
  std::int32_t dragScrollWidth = 14;
  std::int32_t dragScrollPixPerSec = 500;
  // [Export]
  std::int32_t bitResolution = 16;
  bool normalize = false;
};

// What a load changed that others follow.
struct GeneralSettingsChanges {
  bool linkProjectWindows = false;
  bool jBridge = false;
  bool pluginKnobMode = false;
};

// [Settings] from LinkProjectWindows to DragScrollPixPerSec.
GeneralSettingsChanges LoadGeneralSettings(IniFile& setup, GeneralSettings& settings);
// [Settings] from HelpSidebar to DragScrollPixPerSec.
void SaveGeneralSettings(IniFile& setup, const GeneralSettings& settings);
// [Settings] SeqUndoLevels when it reads as a number; a negative one gives
// the default number of undo steps.
std::optional<std::int32_t> ReadSeqUndoLevels(IniFile& setup);
void LoadExportSettings(IniFile& setup, GeneralSettings& settings);
void SaveExportSettings(IniFile& setup, const GeneralSettings& settings);
