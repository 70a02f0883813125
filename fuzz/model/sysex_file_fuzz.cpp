// .syx loading on arbitrary files: the stored form of a preset is made from
// the file's leading run of messages and must inflate back to exactly that
// run; then the same bytes, taken as a damaged stored form, must inflate to
// nothing or to what their length field announces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "core/project_lock.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/devices/preset.h"
#include "model/devices/sysex_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".syx");
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Preset preset;
  preset.SetKind(token, preset_kind::kSysEx);

  PresetData stored = LoadSysExFile(input.Write(data, size));
  const std::size_t run = size <= kMaxSysExFileSize ? SysExRunLength(std::span(data, size)) : 0;
  if (static_cast<bool>(stored) != (run > 0)) std::abort();
  if (stored) {
    preset.TakeData(token, std::move(stored));
    const PresetData messages = preset.GetSysExBytes();
    if (!messages || messages.size != run || std::memcmp(messages.bytes.get(), data, run) != 0) std::abort();
  }

  preset.SetData(token, data, size);
  const PresetData damaged = preset.GetSysExBytes();
  if (damaged && (size < 4 || damaged.size != (data[0] | data[1] << 8 | data[2] << 16 | std::size_t{data[3]} << 24)))
    std::abort();
  return 0;
}
