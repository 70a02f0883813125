#include "devices/hosting/instances/plugin_state_compare.h"

#include <cstring>

#include "devices/hosting/state/plugin_state.h"

namespace {

bool SameBytes(const void* a, const void* b, std::size_t size) {
  if (size == 0) return true;
  if (a == nullptr || b == nullptr) return a == b;
  return std::memcmp(a, b, size) == 0;
}

}  // namespace

bool SamePluginState(const PluginState& a, const PluginState& b) {
  if (a.UniqueId() != b.UniqueId() || a.Version() != b.Version() || a.IsBank() != b.IsBank() ||
      a.ProgramCount() != b.ProgramCount() || a.ParameterCount() != b.ParameterCount() ||
      a.ChunkSize() != b.ChunkSize() || a.HasNames() != b.HasNames() ||
      (a.Values() == nullptr) != (b.Values() == nullptr) || (a.Chunk() == nullptr) != (b.Chunk() == nullptr))
    return false;
  if (a.HasNames())
    for (std::int32_t i = 0; i < a.ProgramCount(); ++i)
      if (std::strcmp(a.ProgramNameAt(i), b.ProgramNameAt(i)) != 0) return false;
  if (a.Values() != nullptr &&
      !SameBytes(a.Values(), b.Values(), std::size_t(a.ProgramCount()) * std::size_t(a.ParameterCount()) * sizeof(float)))
    return false;
  return SameBytes(a.Chunk(), b.Chunk(), std::size_t(a.ChunkSize()));
}
