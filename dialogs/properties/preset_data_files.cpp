/*
 * Converts preset data between its kept form and a file, branching on the preset kind. SysEx data
 * goes through the SysEx loader and inflater, plug-in programs and banks through a PluginState;
 * other kinds give empty data or kFileUnsupported.
 */
#include "dialogs/properties/preset_data_files.h"

#include <cstring>
#include <vector>

#include "core/files/temporary_save.h"
#include "devices/hosting/state/plugin_state.h"
#include "model/devices/sysex_data.h"

namespace {

// Copies the bytes into a buffer the result owns; an empty vector returns early without allocating
// one.
PresetData DataOf(const std::vector<std::uint8_t>& bytes) {
  PresetData data;
  if (bytes.empty()) return data;
  data.size = bytes.size();
  data.bytes = std::make_unique<std::uint8_t[]>(bytes.size());
  std::memcpy(data.bytes.get(), bytes.data(), bytes.size());
  return data;
}

}  // namespace

PresetData ReadPresetDataFile(std::int32_t kind, const std::wstring& path) {
  if (kind == preset_kind::kSysEx) return LoadSysExFile(path);
  if (kind != preset_kind::kPluginState && kind != preset_kind::kPluginBankState) return {};
  PluginState state;
  if (!state.ReadPresetFile(path) || state.IsBank() != (kind == preset_kind::kPluginBankState)) return {};
  return DataOf(state.Serialize());
}

FileStatus WritePresetDataFile(std::int32_t kind, std::span<const std::uint8_t> data, const std::wstring& name,
                               const std::wstring& path) {
  if (kind == preset_kind::kSysEx) {
    // The kept form is inflated first, because the file takes the messages themselves.
    const PresetData messages = InflateSysExData(data);
    if (!messages) return kFileUnsupported;
    return SaveBytesReplacing(path, messages.bytes.get(), static_cast<std::uint32_t>(messages.size));
  }
  if (kind != preset_kind::kPluginState && kind != preset_kind::kPluginBankState) return kFileUnsupported;
  PluginState state;
  state.Parse(data.data(), data.size(), name);
  // Parse's outcome is judged only here, so this test must stand between parsing and writing.
  if (!state.IsUsable()) return kFileUnsupported;
  return state.WritePresetFile(path);
}
