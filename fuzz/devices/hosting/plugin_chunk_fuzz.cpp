// Arbitrary bytes as a stored state and as a plug-in's chunk, applied to
// test plug-ins through their modules: a parsed state never drives a
// program or parameter index past the plug-in's counts, and a chunk comes
// back byte for byte through the stored form.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/text/utf8.h"
#include "devices/hosting/state/plugin_state.h"
#include "devices/hosting/vst_host.h"
#include "devices/hosting/vst_module.h"
#include "tests/devices/hosting/vst/plugins/test_plugin_probe.h"

namespace {

struct Hosted {
  std::unique_ptr<VstModule> module = std::make_unique<VstModule>();
  TestPluginProbe* probe = nullptr;

  Hosted(VstHost& host, const char* path) {
    if (!module->Load(host, FromUtf8(path), 0)) std::abort();
    module->Open(48000.0, 64, 0, 0, 0);
    probe = reinterpret_cast<TestPluginProbe*>(module->Dispatch(effVendorSpecific, kProbeQuery));
  }
};

VstHost& Host() {
  static VstHost host("Fuzz", "Fuzz");
  return host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Hosted gain(Host(), GAIN_MODULE);
  static Hosted chunk(Host(), LARGE_CHUNK_MODULE);

  PluginState parsed;
  parsed.Parse(data, size, L"Fuzz");
  if (parsed.IsUsable()) {
    gain.module->ApplyState(parsed);
    chunk.module->ApplyState(parsed);
    if (gain.probe->outOfRangeCalls != 0 || chunk.probe->outOfRangeCalls != 0) std::abort();
  }

  if (size == 0) return 0;
  PluginState raw;
  if (!raw.InitProgramChunk(chunk.module->Effect()->uniqueID, 1, "Raw", 4, static_cast<std::int64_t>(size)))
    return 0;
  std::memcpy(raw.Chunk(), data, size);
  if (!chunk.module->ApplyState(raw) || chunk.probe->lastChunkSize != static_cast<std::int64_t>(size)) std::abort();
  const std::vector<std::uint8_t> blob = raw.Serialize();
  PluginState back;
  back.Parse(blob.data(), blob.size(), L"Raw");
  if (!back.IsUsable() || back.ChunkSize() != static_cast<std::int64_t>(size) ||
      std::memcmp(back.Chunk(), data, size) != 0)
    std::abort();
  return 0;
}
