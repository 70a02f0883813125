/*
 * Moves the browser page's settings between a setup section and a BrowserSettings value. Tables
 * pair each boolean key with the member it fills, and reading and writing walk the same tables, so
 * a new switch needs just one table entry. The folder travels separately, because BrowserSettings
 * has no field for it.
 */
#include "pages/browser/browser_settings.h"

#include <algorithm>

#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"
#include "pages/browser/file_audition.h"

namespace {

struct BoolKey {
  std::string_view key;
  bool BrowserSettings::*member;
};

// A key string is the name the value is stored under; change its spelling and a saved value is no
// longer found, leaving the current one.
constexpr BoolKey kBoolsBeforeGain[] = {
    {"ShowObjectBrowser", &BrowserSettings::showObjectBrowser},
    {"ShowFileBrowser", &BrowserSettings::showFileBrowser},
    {"StickieNotes", &BrowserSettings::stickieNotes},
    {"DragReorder", &BrowserSettings::dragReorder},
    {"AllFiles", &BrowserSettings::allFiles},
    {"FavoriteButtons", &BrowserSettings::favoriteButtons},
    {"AuditionControls", &BrowserSettings::auditionControls},
    {"AuditionAuto", &BrowserSettings::auditionAuto},
};
// Kept apart from the first table because the gain is written between the two; reading finds
// values by key and does not depend on this order.
constexpr BoolKey kBoolsAfterGain[] = {
    {"AuditionOnFocusTrack", &BrowserSettings::auditionOnFocusTrack},
    {"AuditionOnBarStart", &BrowserSettings::auditionOnBarStart},
};
constexpr std::string_view kGain = "AuditionGainValue";
constexpr std::string_view kWidth = "ObjectBrowserWidth";
constexpr std::string_view kFolder = "FilePath";

}  // namespace

std::optional<std::wstring> ReadBrowserSettings(IniFile& setup, std::string_view section, BrowserSettings& settings) {
  for (const BoolKey& key : kBoolsBeforeGain) TakeSetupValue(ReadSetupBool(setup, section, key.key), settings.*key.member);
  for (const BoolKey& key : kBoolsAfterGain) TakeSetupValue(ReadSetupBool(setup, section, key.key), settings.*key.member);
  if (const std::optional<std::int32_t> gain = ReadSetupNumber(setup, section, kGain))
    settings.auditionGainValue = std::clamp(*gain, FileAudition::kSilentGain, FileAudition::kHighestGain);
  // The width is taken as stored, without a clamp; PlanBrowserPanels limits it to the page at
  // layout time.
  TakeSetupValue(ReadSetupNumber(setup, section, kWidth), settings.objectBrowserWidth);
  return ReadSetupText(setup, section, kFolder);
}

// The folder is the caller's to supply, and it is written on each save along with the other keys.
void WriteBrowserSettings(IniFile& setup, std::string_view section, const BrowserSettings& settings,
                          std::wstring_view folder) {
  for (const BoolKey& key : kBoolsBeforeGain) WriteSetupBool(setup, section, key.key, settings.*key.member);
  setup.SetInt(section, kGain, settings.auditionGainValue);
  for (const BoolKey& key : kBoolsAfterGain) WriteSetupBool(setup, section, key.key, settings.*key.member);
  setup.SetInt(section, kWidth, settings.objectBrowserWidth);
  WriteSetupText(setup, section, kFolder, folder);
}
