/*
 * Moves a project window frame's settings between FrameSettings and the sections of a setup file.
 * Loading replaces a field when its key gives a value, and the result tells the caller whether a
 * new layout is due. Saving writes a page's width and open flag first and its kept keys after
 * them, in the order ReadPage stored them. Nothing here touches a widget; the caller applies the
 * values itself.
 */
#include "pages/frame/frame_settings.h"

#include <algorithm>
#include <string>

#include "core/setup/setup_value_forms.h"
#include "pages/start/start_page_layout.h"

namespace {

constexpr std::string_view kPageWidth = "PageWidth";
constexpr std::string_view kPageOpen = "PageOpen";

std::string Sub(std::string_view section, std::string_view page) { return std::string(section) + std::string(page); }

// A missing number leaves the profile as it was, while a number outside the list resets it to -1.
// With a count of 3, 2 is taken and 3 gives -1; a count of 0 turns any number read into -1.
void ReadProfile(IniFile& setup, std::string_view section, std::string_view key, std::int32_t count,
                 std::int32_t& profile) {
  const std::optional<std::int32_t> number = ReadSetupNumber(setup, section, key);
  if (number) profile = *number >= 0 && *number < count ? *number : -1;
}

// PageWidth and PageOpen; the other keys kept when `keep`. True when either
// of the two was present.
bool ReadPage(IniFile& setup, const std::string& section, bool keep, FramePageKeys& page, bool& opened,
              bool& openRead) {
  bool read = false;
  if (const std::optional<std::int32_t> width = ReadSetupNumber(setup, section, kPageWidth)) {
    page.width = *width;
    read = true;
  }
  // Reset on each call because the caller reuses one variable for three pages.
  openRead = false;
  if (const std::optional<bool> open = ReadSetupBool(setup, section, kPageOpen)) {
    opened = *open;
    openRead = true;
    read = true;
  }
  // Without the section, the kept keys of an earlier load stay. The width and open keys are left
  // out because WritePage writes the kept keys last, and an old copy among them would win over the
  // fields.
  if (keep && setup.HasSection(section)) {
    page.kept.clear();
    for (IniFile::KeyValue& entry : setup.SectionEntries(section)) {
      if (entry.key != kPageWidth && entry.key != kPageOpen) page.kept.push_back(std::move(entry));
    }
  }
  return read;
}

void WritePage(IniFile& setup, const std::string& section, const FramePageKeys& page) {
  setup.SetInt(section, kPageWidth, page.width);
  WriteSetupBool(setup, section, kPageOpen, page.open);
  for (const IniFile::KeyValue& entry : page.kept) setup.SetValue(section, entry.key, entry.value);
}

}  // namespace

FrameSettingsRead LoadFrameSettings(IniFile& setup, std::string_view section, std::int32_t profileCount,
                                    FrameSettings& settings) {
  FrameSettingsRead read;
  ReadProfile(setup, section, "ArrangementProfileNo", profileCount, settings.arrangementProfile);
  ReadProfile(setup, section, "SoundProfileNo", profileCount, settings.soundProfile);
  if (const std::optional<bool> autoHide = ReadSetupBool(setup, section, "AutoHideMenuBar")) {
    settings.autoHideMenuBar = *autoHide;
    read.autoHideRead = true;
  }
  read.layoutKeysRead = read.autoHideRead;

  // ReadPage works on this copy, so the page's own flag changes only together with the other
  // page's.
  bool open = settings.inspector.open;
  bool openRead = false;
  read.layoutKeysRead |= ReadPage(setup, Sub(section, "Inspector"), true, settings.inspector, open, openRead);
  if (openRead) {
    if (open) settings.browser.open = false;
    settings.inspector.open = open;
  }
  open = settings.browser.open;
  read.layoutKeysRead |= ReadPage(setup, Sub(section, "Browser"), true, settings.browser, open, openRead);
  if (openRead) {
    // With PageOpen true in both sections, the inspector was opened above and is closed again
    // here, so the browser stays. A false closes only its own page.
    if (open) settings.inspector.open = false;
    settings.browser.open = open;
  }

  const std::string start = Sub(section, "Start");
  if (const std::optional<std::int32_t> height = ReadSetupNumber(setup, start, "TileHeight")) {
    // The tile layout divides by it; a hand-edited file may hold anything.
    settings.tileHeight = std::max(*height, kMinimumTileHeight);
    read.layoutKeysRead = true;
  }
  TakeSetupValue(ReadSetupBool(setup, start, "ShowFileDetails"), settings.showFileDetails);

  open = settings.help.open;
  // With keep false, just the width and the open flag of the Help section are held, so a save
  // writes no more than these two.
  read.layoutKeysRead |= ReadPage(setup, Sub(section, "Help"), false, settings.help, open, openRead);
  if (openRead) settings.help.open = open;
  return read;
}

void SaveFrameSettings(IniFile& setup, std::string_view section, const FrameSettings& settings) {
  if (settings.arrangementProfile >= 0) setup.SetInt(section, "ArrangementProfileNo", settings.arrangementProfile);
  if (settings.soundProfile >= 0) setup.SetInt(section, "SoundProfileNo", settings.soundProfile);
  WriteSetupBool(setup, section, "AutoHideMenuBar", settings.autoHideMenuBar);
  WritePage(setup, Sub(section, "Inspector"), settings.inspector);
  WritePage(setup, Sub(section, "Browser"), settings.browser);
  const std::string start = Sub(section, "Start");
  setup.SetInt(start, "TileHeight", settings.tileHeight);
  WriteSetupBool(setup, start, "ShowFileDetails", settings.showFileDetails);
  WritePage(setup, Sub(section, "Help"), settings.help);
}
