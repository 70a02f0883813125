#pragma once
// Test doubles and helpers for hosting real plug-in DLLs: an engine, a host
// and an instance loaded, opened and wrapped as the instance library does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/text/utf8.h"
#include "devices/hosting/hosted_engine.h"
#include "devices/hosting/vst_host.h"
#include "devices/hosting/vst_module.h"
#include "devices/hosting/vst_plugin_instance.h"
#include "tests/devices/hosting/vst/plugins/test_plugin_probe.h"

class FakeEngine : public HostedEngine {
 public:
  std::int32_t rate = 48000;
  std::int32_t block = 512;
  std::int64_t blockStart = 0;
  bool offline = false;
  std::vector<TempoMapEntry> tempoMap;

  std::int32_t SampleRate() const noexcept override { return rate; }
  std::int32_t BlockSize() const noexcept override { return block; }
  std::int64_t BlockStartPosition() const noexcept override { return blockStart; }
  bool RendersOffline() const noexcept override { return offline; }
  std::size_t CopyTempoMap(std::span<TempoMapEntry> into) const noexcept override {
    const std::size_t n = std::min(into.size(), tempoMap.size());
    std::copy_n(tempoMap.begin(), n, into.begin());
    return n;
  }
  void FillTimeInfo(VstTimeInfo& info, VstInt32, std::int32_t offset) noexcept override {
    info.samplePos = static_cast<double>(blockStart + offset);
    info.tempo = 133.0;
    info.flags = kVstTempoValid;
  }
};

inline std::wstring WidePath(const char* path) { return FromUtf8(path); }

inline std::unique_ptr<VstModule> OpenModule(VstHost& host, const char* path, double rate = 48000.0,
                                             std::int32_t block = 512) {
  auto module = std::make_unique<VstModule>();
  if (!module->Load(host, WidePath(path), 0) || !module->Open(rate, block, 0, 0, 0)) return nullptr;
  return module;
}

inline std::unique_ptr<VstPluginInstance> OpenInstance(VstHost& host, const char* path,
                                                       std::int32_t format = kFloat32, double rate = 48000.0,
                                                       std::int32_t block = 512) {
  auto module = OpenModule(host, path, rate, block);
  if (module == nullptr) return nullptr;
  VstModule* raw = module.get();
  auto instance = std::make_unique<VstPluginInstance>(std::move(module), WidePath(path), 0, format);
  host.AddModule(raw);
  return instance;
}

inline TestPluginProbe& ProbeOf(HostedDevice& device) {
  return *reinterpret_cast<TestPluginProbe*>(device.VendorSpecific(kProbeQuery, 0, nullptr));
}

inline int TotalCalls(const TestPluginProbe& probe) {
  int total = 0;
  for (int calls : probe.opcodeCalls) total += calls;
  return total;
}

// A planar float block of `channels` × `frames` with a reproducible signal.
struct TestBlock {
  std::vector<float> samples;
  AudioBlock block;

  TestBlock(std::int32_t channels, std::int32_t frames, std::uint32_t seed = 1) : samples(std::size_t(channels) * frames) {
    std::uint32_t state = seed;
    for (float& s : samples) {
      state = state * 1664525u + 1013904223u;
      s = static_cast<float>(static_cast<std::int32_t>(state >> 8) - (1 << 23)) / float(1 << 24);
    }
    block.frames = frames;
    block.data = samples.data();
    block.silent = 0;
    block.channels = channels;
    block.format = kFloat32;
    block.bytesPerSample = 4;
    block.channelStride = std::uint32_t(frames) * 4;
  }
};

// The device's outputs as floats, channel after channel.
inline std::vector<float> OutputsOf(HostedDevice& device, std::int32_t frames) {
  std::vector<float> out;
  for (std::int32_t c = 0; c < device.OutputCount(); ++c) {
    const auto* channel = static_cast<const float*>(device.OutputPointers()[c]);
    out.insert(out.end(), channel, channel + frames);
  }
  return out;
}

inline void ProcessBlock(HostedDevice& device, const AudioBlock& block) {
  std::lock_guard<std::recursive_mutex> hold(device.BufferLock());
  device.Process(block);
}
