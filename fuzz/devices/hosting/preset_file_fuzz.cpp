// Program and bank files from arbitrary bytes: the reader's answer matches
// the state it leaves, a read state is within the state limits, it survives
// its stored blob, reading the bytes from a file gives the same state, and
// the file written from a read state reads back as that state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/hosting/state/plugin_state.h"
#include "fuzz/support/fuzz_input_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PluginState state;
  const bool read = state.ReadPresetData(data, size);
  Check(read == state.IsUsable());
  static tarvik_fuzz::FuzzInputFile presetFile(".fxp");
  PluginState fromFile;
  Check(fromFile.ReadPresetFile(presetFile.Write(data, size)) == read);
  if (!read) return 0;
  Check(fromFile.ChunkSize() == state.ChunkSize() && fromFile.ProgramCount() == state.ProgramCount());
  Check(state.ChunkSize() <= std::int64_t(size));
  for (std::int32_t i = 0; state.HasNames() && i < state.ProgramCount(); ++i)
    Check(std::strlen(state.ProgramNameAt(i)) <= std::size_t(PluginState::kMaxNameLength));
  const std::vector<std::uint8_t> blob = state.Serialize();
  PluginState back;
  back.Parse(blob.data(), blob.size(), L"");
  Check(back.IsUsable() && back.ChunkSize() == state.ChunkSize() && back.ProgramCount() == state.ProgramCount());
  const std::vector<std::uint8_t> written = state.WritePresetData();
  if (written.empty()) return 0;
  PluginState again;
  Check(again.ReadPresetData(written.data(), written.size()));
  Check(again.ChunkSize() == state.ChunkSize() && again.ProgramCount() == state.ProgramCount());
  Check(again.WritePresetData() == written);
  return 0;
}
