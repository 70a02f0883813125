#include "app/plugins/plugin_io_configuration.h"

namespace {

using Io = PluginIoConfiguration;

constexpr std::array<PluginIoConfiguration, Io::kCount> kPluginIoTable = {{
    {false, Io::kMono, Io::kMono, L"Mono"},
    {false, Io::kMono, Io::kStereo, L"Mono In"},
    {true, Io::kMono, Io::k50, L"1 > 5.0"},
    {true, Io::kMono, Io::k51, L"1 > 5.1"},
    {true, Io::kMono, Io::k71, L"1 > 7.1"},
    {false, Io::kStereo, Io::kMono, L"Mono Out"},
    {false, Io::kStereo, Io::kStereo, L"Stereo"},
    {true, Io::kStereo, Io::k50, L"2 > 5.0"},
    {true, Io::kStereo, Io::k51, L"2 > 5.1"},
    {true, Io::kStereo, Io::k71, L"2 > 7.1"},
    {true, Io::k50, Io::kStereo, L"5.0 > 2"},
    {true, Io::k50, Io::k50, L"5.0"},
    {true, Io::k51, Io::kStereo, L"5.1 > 2"},
    {true, Io::k51, Io::k51, L"5.1"},
    {true, Io::k71, Io::kStereo, L"7.1 > 2"},
    {true, Io::k71, Io::k71, L"7.1"},
    {false, Io::kNone, Io::kMono, L"Mono"},
    {false, Io::kNone, Io::kStereo, L"Stereo"},
    {true, Io::kNone, Io::k50, L"5.0"},
    {true, Io::kNone, Io::k51, L"5.1"},
    {true, Io::kNone, Io::k71, L"7.1"},
}};

}  // namespace

const std::array<PluginIoConfiguration, PluginIoConfiguration::kCount>& PluginIoConfiguration::Table() {
  return kPluginIoTable;
}

std::size_t PluginIoConfiguration::Find(ChannelLayout input, ChannelLayout output) {
  for (std::size_t e = 0; e < kCount; ++e)
    if (kPluginIoTable[e].input == input && kPluginIoTable[e].output == output) return e;
  return kCount;
}
