// The project window frame's keys on arbitrary setup files: the window
// section and its four page sections are read, the profile numbers must
// stay within the list or none, the inspector and the browser are never
// both open, and what is saved reads back as the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/setup/ini_file.h"
#include "fuzz/support/fuzz_input_file.h"
#include "pages/frame/frame_settings.h"

namespace {

constexpr std::int32_t kProfiles = 4;

bool SamePage(const FramePageKeys& a, const FramePageKeys& b) {
  if (a.width != b.width || a.open != b.open || a.kept.size() != b.kept.size()) return false;
  for (std::size_t i = 0; i < a.kept.size(); ++i)
    if (a.kept[i].key != b.kept[i].key || a.kept[i].value != b.kept[i].value) return false;
  return true;
}

bool Same(const FrameSettings& a, const FrameSettings& b) {
  return a.arrangementProfile == b.arrangementProfile && a.soundProfile == b.soundProfile &&
         a.autoHideMenuBar == b.autoHideMenuBar && SamePage(a.inspector, b.inspector) &&
         SamePage(a.browser, b.browser) && a.help.width == b.help.width && a.help.open == b.help.open &&
         a.tileHeight == b.tileHeight && a.showFileDetails == b.showFileDetails;
}

FrameSettings SavedAndRead(const FrameSettings& settings, tarvik_fuzz::FuzzInputFile& output) {
  const std::wstring& path = output.Write(nullptr, 0);
  {
    IniFile file(path);
    SaveFrameSettings(file, "AppWindow", settings);
  }
  IniFile file(path);
  FrameSettings read;
  LoadFrameSettings(file, "AppWindow", kProfiles, read);
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".ini");
  static tarvik_fuzz::FuzzInputFile output(".saved.ini");
  FrameSettings settings;
  {
    IniFile file(input.Write(data, size));
    LoadFrameSettings(file, "AppWindow", kProfiles, settings);
    file.DiscardChanges();
  }
  for (const std::int32_t profile : {settings.arrangementProfile, settings.soundProfile})
    if (profile < -1 || profile >= kProfiles) std::abort();
  if (settings.inspector.open && settings.browser.open) std::abort();
  // A kept value the file cannot hold is dropped by the first save; from
  // there on a save and a read keep everything.
  const FrameSettings once = SavedAndRead(settings, output);
  if (!Same(SavedAndRead(once, output), once)) std::abort();
  return 0;
}
