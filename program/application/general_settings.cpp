/*
 * Moves the options between GeneralSettings and the setup file, one key per member. Reads yield an
 * optional value that is taken into the struct only when present, so defaults or earlier values
 * survive an incomplete file. Key names must match between each load and its save, or a saved
 * option would not come back. Apart from the undo levels, no range is checked here.
 */
#include "program/application/general_settings.h"

#include "core/setup/setup_value_forms.h"
#include "core/setup/ini_file.h"
#include "model/objects/model_settings.h"

namespace {

constexpr char kSettings[] = "Settings";
constexpr char kExport[] = "Export";

}  // namespace

// Three options report whether the load altered them, because other parts must react; the results
// of the rest are dropped. The comparison is with what the struct held before, so a second load of
// the same file reports nothing.
GeneralSettingsChanges LoadGeneralSettings(IniFile& setup, GeneralSettings& s) {
  GeneralSettingsChanges changes;
  changes.linkProjectWindows = TakeSetupValue(ReadSetupBool(setup, kSettings, "LinkProjectWindows"), s.linkProjectWindows);
  TakeSetupValue(ReadSetupBool(setup, kSettings, "LinkEditAndPlayCursor"), s.linkEditAndPlayCursor);
  TakeSetupValue(ReadSetupBool(setup, kSettings, "Animations"), s.animations);
  TakeSetupValue(ReadSetupBool(setup, kSettings, "ToolMenus"), s.toolMenus);
  TakeSetupValue(ReadSetupBool(setup, kSettings, "ReWire"), s.reWire);
  changes.jBridge = TakeSetupValue(ReadSetupBool(setup, kSettings, "jBridge"), s.jBridge);
  TakeSetupValue(ReadSetupBool(setup, kSettings, "AutoPower"), s.autoPower);
  TakeSetupValue(ReadSetupBool(setup, kSettings, "ReleaseDrivers"), s.releaseDrivers);
  TakeSetupValue(ReadSetupBool(setup, kSettings, "PluginAutoSearch"), s.pluginAutoSearch);
  changes.pluginKnobMode = TakeSetupValue(ReadSetupNumber(setup, kSettings, "PluginKnobMode"), s.pluginKnobMode);
  TakeSetupValue(ReadSetupNumber(setup, kSettings, "CacheMaxMemMB"), s.cacheMaxMemMB);
  TakeSetupValue(ReadSetupNumber(setup, kSettings, "DragScrollWidth"), s.dragScrollWidth);
  TakeSetupValue(ReadSetupNumber(setup, kSettings, "DragScrollPixPerSec"), s.dragScrollPixPerSec);
  return changes;
}

// LoadGeneralSettings does not fill helpSidebar, so the value written is whatever the struct
// holds, true unless it was set elsewhere.
void SaveGeneralSettings(IniFile& setup, const GeneralSettings& s) {
  WriteSetupBool(setup, kSettings, "HelpSidebar", s.helpSidebar);
  WriteSetupBool(setup, kSettings, "LinkProjectWindows", s.linkProjectWindows);
  WriteSetupBool(setup, kSettings, "LinkEditAndPlayCursor", s.linkEditAndPlayCursor);
  WriteSetupBool(setup, kSettings, "Animations", s.animations);
  WriteSetupBool(setup, kSettings, "ToolMenus", s.toolMenus);
  WriteSetupBool(setup, kSettings, "ReWire", s.reWire);
  WriteSetupBool(setup, kSettings, "jBridge", s.jBridge);
  WriteSetupBool(setup, kSettings, "AutoPower", s.autoPower);
  WriteSetupBool(setup, kSettings, "ReleaseDrivers", s.releaseDrivers);
  WriteSetupBool(setup, kSettings, "PluginAutoSearch", s.pluginAutoSearch);
  setup.SetInt(kSettings, "PluginKnobMode", s.pluginKnobMode);
  setup.SetInt(kSettings, "CacheMaxMemMB", s.cacheMaxMemMB);
  setup.SetInt(kSettings, "DragScrollWidth", s.dragScrollWidth);
  setup.SetInt(kSettings, "DragScrollPixPerSec", s.dragScrollPixPerSec);
}

// An empty result means the file gave no number, which the caller can tell from a real 0. For
// example, -1 becomes the default, while 0 and 20 are returned as they are.
std::optional<std::int32_t> ReadSeqUndoLevels(IniFile& setup) {
  const std::optional<std::int32_t> levels = ReadSetupNumber(setup, kSettings, "SeqUndoLevels");
  if (levels && *levels < 0) return kDefaultSeqUndoLevels;
  return levels;
}

// Kept apart from the [Settings] load, so export options can be read or saved without touching the
// others.
void LoadExportSettings(IniFile& setup, GeneralSettings& s) {
  TakeSetupValue(ReadSetupNumber(setup, kExport, "BitResolution"), s.bitResolution);
  TakeSetupValue(ReadSetupBool(setup, kExport, "Normalize"), s.normalize);
}

void SaveExportSettings(IniFile& setup, const GeneralSettings& s) {
  setup.SetInt(kExport, "BitResolution", s.bitResolution);
  WriteSetupBool(setup, kExport, "Normalize", s.normalize);
}
