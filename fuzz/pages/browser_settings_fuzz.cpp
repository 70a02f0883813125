// The Browser page's keys on arbitrary setup files: the audition gain
// stays within its range whatever the file says, and what is saved reads
// back as the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/setup/ini_file.h"
#include "fuzz/support/fuzz_input_file.h"
#include "pages/browser/browser_settings.h"
#include "pages/browser/file_audition.h"

namespace {

constexpr const char* kSection = "AppWindowBrowser";

bool Same(const BrowserSettings& a, const BrowserSettings& b) {
  return a.showObjectBrowser == b.showObjectBrowser && a.showFileBrowser == b.showFileBrowser &&
         a.stickieNotes == b.stickieNotes && a.dragReorder == b.dragReorder && a.allFiles == b.allFiles &&
         a.favoriteButtons == b.favoriteButtons && a.auditionControls == b.auditionControls &&
         a.auditionAuto == b.auditionAuto && a.auditionGainValue == b.auditionGainValue &&
         a.auditionOnFocusTrack == b.auditionOnFocusTrack && a.auditionOnBarStart == b.auditionOnBarStart &&
         a.objectBrowserWidth == b.objectBrowserWidth;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".ini");
  static tarvik_fuzz::FuzzInputFile output(".saved.ini");
  BrowserSettings settings;
  std::optional<std::wstring> folder;
  {
    IniFile file(input.Write(data, size));
    folder = ReadBrowserSettings(file, kSection, settings);
    file.DiscardChanges();
  }
  if (settings.auditionGainValue < FileAudition::kSilentGain || settings.auditionGainValue > FileAudition::kHighestGain)
    std::abort();
  const std::wstring& path = output.Write(nullptr, 0);
  {
    IniFile file(path);
    WriteBrowserSettings(file, kSection, settings, folder.value_or(L""));
  }
  IniFile file(path);
  BrowserSettings read;
  // Every key is written: nothing of the start may stay.
  read.showObjectBrowser = !settings.showObjectBrowser;
  read.auditionGainValue = settings.auditionGainValue == 0 ? 100 : 0;
  read.objectBrowserWidth = settings.objectBrowserWidth == 0 ? 1 : 0;
  ReadBrowserSettings(file, kSection, read);
  file.DiscardChanges();
  if (!Same(read, settings)) std::abort();
  return 0;
}
