// The track inspector's keys on arbitrary setup files: the rack height
// never reads as negative, the control type stays one of the four, and what
// is saved reads back as the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/setup/ini_file.h"
#include "fuzz/support/fuzz_input_file.h"
#include "pages/inspector/track_inspector_settings.h"

namespace {

constexpr const char* kSection = "AppWindowInspector";

bool Same(const TrackInspectorSettings& a, const TrackInspectorSettings& b) {
  return a.showColorPicker == b.showColorPicker && a.showRack == b.showRack && a.showEditors == b.showEditors &&
         a.showLists == b.showLists && a.showMaster == b.showMaster &&
         a.showNewEffectButtons == b.showNewEffectButtons && a.showGain == b.showGain && a.showPan == b.showPan &&
         a.showSend == b.showSend && a.smallSizeRack == b.smallSizeRack && a.controlType == b.controlType &&
         a.rackHeight == b.rackHeight;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".ini");
  static tarvik_fuzz::FuzzInputFile output(".saved.ini");
  TrackInspectorSettings settings;
  {
    IniFile file(input.Write(data, size));
    LoadTrackInspectorSettings(file, kSection, settings);
    file.DiscardChanges();
  }
  if (settings.rackHeight < 0) std::abort();
  const auto type = static_cast<std::int32_t>(settings.controlType);
  if (type < 1 || type > 4) std::abort();
  const std::wstring& path = output.Write(nullptr, 0);
  {
    IniFile file(path);
    SaveTrackInspectorSettings(file, kSection, settings);
  }
  IniFile file(path);
  TrackInspectorSettings read;
  read.rackHeight = -1;  // every key is written: nothing of the start stays
  read.showColorPicker = !settings.showColorPicker;
  LoadTrackInspectorSettings(file, kSection, read);
  file.DiscardChanges();
  if (!Same(read, settings)) std::abort();
  return 0;
}
