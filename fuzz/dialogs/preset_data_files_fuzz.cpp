// A file imported as a library preset's data (the first byte picks SysEx,
// program or bank), then exported again and imported once more, as the
// Preset Properties dialog's Import and Export do.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

#include "dialogs/properties/preset_data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static constexpr std::int32_t kKinds[] = {preset_kind::kSysEx, preset_kind::kPluginState,
                                            preset_kind::kPluginBankState};
  const std::int32_t kind = kKinds[data[0] % 3];
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tarvik-preset-data-fuzz.bin";
  const std::filesystem::path again = std::filesystem::temp_directory_path() / "tarvik-preset-data-fuzz-again.bin";
  if (std::FILE* f = std::fopen(path.string().c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  } else {
    return 0;
  }
  const PresetData read = ReadPresetDataFile(kind, path.wstring());
  if (!read) return 0;
  const std::span<const std::uint8_t> kept(read.bytes.get(), static_cast<std::size_t>(read.size));
  if (WritePresetDataFile(kind, kept, L"Fuzzed", again.wstring()) != kFileOk) return 0;
  (void)ReadPresetDataFile(kind, again.wstring());
  return 0;
}
