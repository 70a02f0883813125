/*
 * Clones, loads and saves the embedded editor pane's settings on top of those that RegionType
 * handles. The base part goes first, then the four fields declared here. A new setting has to be
 * added to the clone, the load, the save and the key test alike.
 */
#include "editor/profiles/embedded_editor_region_type.h"

#include "core/setup/setup_value_forms.h"

std::unique_ptr<RegionType> EmbeddedEditorRegionType::Clone() const {
  // The copy starts from the constructor's defaults, so a field left out below would silently
  // revert, titleBar to true for example.
  auto copy = std::make_unique<EmbeddedEditorRegionType>();
  copy->CopyBaseFrom(*this);
  copy->titleBar = titleBar;
  copy->lastSharedTimeline = lastSharedTimeline;
  copy->lastMinimized = lastMinimized;
  copy->lastNormalHeight = lastNormalHeight;
  return copy;
}

bool EmbeddedEditorRegionType::LoadSettings(IniFile& setup, std::string_view section) {
  RegionType::LoadSettings(setup, section);
  TakeSetupValue(ReadSetupBool(setup, section, "TitleBar"), titleBar);
  TakeSetupValue(ReadSetupBool(setup, section, "LastSharedTimeline"), lastSharedTimeline);
  TakeSetupValue(ReadSetupBool(setup, section, "LastMinimized"), lastMinimized);
  TakeSetupValue(ReadSetupNumber(setup, section, "LastNormalHeight"), lastNormalHeight);
  return true;
}

bool EmbeddedEditorRegionType::SaveSettings(IniFile& setup, std::string_view section) const {
  RegionType::SaveSettings(setup, section);
  WriteSetupBool(setup, section, "TitleBar", titleBar);
  WriteSetupBool(setup, section, "LastSharedTimeline", lastSharedTimeline);
  WriteSetupBool(setup, section, "LastMinimized", lastMinimized);
  setup.SetInt(section, "LastNormalHeight", lastNormalHeight);
  return true;
}

bool EmbeddedEditorRegionType::IsOwnKey(std::string_view key) const {
  // Compared with case; the spelling must match the load and save.
  return RegionType::IsOwnKey(key) || key == "TitleBar" || key == "LastSharedTimeline" || key == "LastMinimized" ||
         key == "LastNormalHeight";
}
