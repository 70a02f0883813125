// Plug-in state blobs from arbitrary bytes: a blob is either refused (an
// empty state) or gives a state within the state limits whose own blob
// reads back as the same state and is written again byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/hosting/state/plugin_state.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckSame(const PluginState& a, const PluginState& b) {
  Check(a.UniqueId() == b.UniqueId() && a.Version() == b.Version() && a.IsBank() == b.IsBank());
  Check(a.ProgramCount() == b.ProgramCount() && a.ParameterCount() == b.ParameterCount());
  Check(a.ChunkSize() == b.ChunkSize());
  if (a.Chunk() != nullptr) Check(std::memcmp(a.Chunk(), b.Chunk(), std::size_t(a.ChunkSize())) == 0);
  if (a.Values() != nullptr) {
    const std::size_t bytes = 4 * std::size_t(a.ProgramCount()) * std::size_t(a.ParameterCount());
    Check(b.Values() != nullptr && std::memcmp(a.Values(), b.Values(), bytes) == 0);
  }
  if (a.HasNames()) {
    for (std::int32_t i = 0; i < a.ProgramCount(); ++i) Check(std::strcmp(a.ProgramNameAt(i), b.ProgramNameAt(i)) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PluginState state;
  state.Parse(data, size, L"Fuzzed program name that is long");
  if (!state.IsUsable()) {
    Check(state.UniqueId() == 0 && state.ProgramCount() == 0 && state.ChunkSize() == 0);
    return 0;
  }
  Check(state.ChunkSize() <= PluginState::kMaxStateBytes);
  Check(std::strlen(state.ProgramNameAt(0)) <= std::size_t(PluginState::kMaxNameLength));
  const std::vector<std::uint8_t> blob = state.Serialize();
  PluginState back;
  back.Parse(blob.data(), blob.size(), L"Fuzzed program name that is long");
  Check(back.IsUsable());
  CheckSame(state, back);
  Check(back.Serialize() == blob);
  return 0;
}
