#pragma once
// The rig of the routing tests: an offline render core over an arrangement,
// a hosted device that delays its input by a latency of its own choosing,
// an instance finder that hands those devices to tracks, and a source node
// that plays a click or a constant.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/hosted_engine.h"
#include "engine/cycle/audio_engine.h"
#include "engine/playback/render/render_core.h"
#include "engine/playback/routing/routing_instances.h"
#include "engine/playback/routing/track_route.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"
#include "tests/support/arrangement_fixtures.h"

namespace tarvik_test {

class RoutingTestPort : public DevicePort {
 public:
  using DevicePort::DevicePort;
  void BeginCycle(const CycleStart& cycle) noexcept override { BeginPortCycle(cycle); }
};

// A float32 plug-in stand-in: each output channel is the matching input
// channel delayed by `latency` frames (silence without inputs).
class LatencyTestDevice : public HostedDevice {
 public:
  LatencyTestDevice(std::int32_t inputs, std::int32_t outputs, std::int32_t latency)
      : HostedDevice(kHostedVstPlugin), latency_(latency) {
    inputCount_ = inputs;
    outputCount_ = outputs;
  }

  std::int32_t GetLatency() override { return latency_; }
  void SetProcessing(bool on) override { processing = on; }
  void SetTimeOffset() override { publishedOffset = timeOffset.load(); }
  void Configure(HostedEngine* engine, std::int32_t format, ChannelLayout input, ChannelLayout output) override {
    ++configureCalls;
    configuredInput = input;
    configuredOutput = output;
    std::lock_guard<std::recursive_mutex> hold(bufferLock_);
    sampleRate_ = engine->SampleRate();
    blockSize_ = engine->BlockSize();
    format_ = kFloat32;
    AllocateBuffers();
    history_.assign(std::size_t(std::max(inputCount_, 1)), std::vector<float>(std::size_t(latency_) + 1, 0.0f));
    if (port_ == nullptr)
      port_ = std::make_unique<RoutingTestPort>(*this, format, DevicePort::LayoutFor(inputCount_, outputCount_));
  }
  void Process(const AudioBlock& input) override {
    ++processCalls;
    const std::size_t ring = std::size_t(latency_) + 1;
    for (std::int32_t c = 0; c < outputCount_; ++c) {
      auto* out = static_cast<float*>(OutputPointers()[c]);
      const bool has = c < inputCount_ && !input.silent && c < input.channels && input.format == kFloat32;
      const float* in = has ? reinterpret_cast<const float*>(input.Channel(c)) : nullptr;
      std::vector<float>& line = history_[std::size_t(std::min(c, std::max(inputCount_ - 1, 0)))];
      for (std::int32_t j = 0; j < std::min(input.frames, blockSize_); ++j) {
        const std::size_t at = std::size_t((written_[std::size_t(c) & 7] + j) % std::int64_t(ring));
        line[at] = in != nullptr ? in[j] : 0.0f;
        out[j] = line[(at + 1) % ring];
      }
      written_[std::size_t(c) & 7] += std::min(input.frames, blockSize_);
    }
  }

  bool processing = false;
  std::int32_t publishedOffset = -1;
  int configureCalls = 0;
  int processCalls = 0;
  ChannelLayout configuredInput = 0;
  ChannelLayout configuredOutput = 0;

 private:
  std::int32_t latency_;
  std::vector<std::vector<float>> history_;
  std::int64_t written_[8] = {};
};

class RoutingTestInstances : public RoutingInstances {
 public:
  HostedDevice* FindInstance(LockToken&, const Track& track) override {
    auto found = byTrack.find(&track);
    return found != byTrack.end() ? found->second : nullptr;
  }
  void ForEachInstance(const std::function<void(HostedDevice&)>& visit) override {
    std::vector<HostedDevice*> seen;
    for (auto& [track, device] : byTrack)
      if (std::find(seen.begin(), seen.end(), device) == seen.end()) {
        seen.push_back(device);
        visit(*device);
      }
  }
  std::map<const Track*, HostedDevice*> byTrack;
};

// Writes `value` on every channel at stream frame `clickFrame` (or, with
// clickFrame < 0, on every frame).
class ClickSource : public StreamBuffer {
 public:
  ClickSource(ChannelLayout layout, std::int64_t clickFrame, float value = 1.0f)
      : StreamBuffer(kFloat32, layout), clickFrame_(clickFrame), value_(value) {}
  bool Process(const PullRequest& request) noexcept override {
    const AudioBlock& d = *request.destination;
    samples_.assign(std::size_t(Channels() * d.frames), 0.0f);
    for (std::int32_t c = 0; c < Channels(); ++c)
      for (std::int32_t j = 0; j < d.frames; ++j)
        if (clickFrame_ < 0 || d.position + j == clickFrame_) samples_[std::size_t(c * d.frames + j)] = value_;
    KernelArgs args;
    args.frames = d.frames;
    args.source = samples_.data() + request.sourceFirstChannel * d.frames;
    args.sourceFormat = kFloat32;
    args.sourceStride = static_cast<std::uint32_t>(4 * d.frames);
    Mix(args, 0, request, nullptr, nullptr);
    return true;
  }

 private:
  std::int64_t clickFrame_;
  float value_;
  std::vector<float> samples_;
};

class RoutingTest : public ArrangementTest {
 protected:
  static constexpr std::int32_t kRate = 44100;
  static constexpr std::int32_t kBlock = 256;

  RoutingTest() {
    core.preferences.multiprocessing = false;
    EXPECT_TRUE(core.OpenOffline(token, kRate, kBlock));
    core.SetInstances(&instances);
    core.SetObject(token, arrangement);
  }
  ~RoutingTest() override {
    core.Close(token);  // the routes let go of the sources and devices first
    sources.clear();
  }

  // The audio interface's stereo output.
  DeviceMap* InterfaceOutput() {
    auto* map = MakeObject<DeviceMap>();
    map->EnableAudio(token);
    map->SetAudioOutputChannels(token, kLayoutStereo, 0);
    return map;
  }
  // A plug-in mapping: `toDevice` channels go in, `fromDevice` come back.
  DeviceMap* PluginMap(const wchar_t* path, ChannelLayout toDevice, ChannelLayout fromDevice, std::int32_t index = 0) {
    auto* map = MakeObject<DeviceMap>();
    map->SetPluginFile(token, path, 1, index);
    map->SetAudioOutputChannels(token, toDevice, 0);
    map->SetAudioInputChannels(token, fromDevice, 0);
    return map;
  }
  // A group track at level 0 playing into the interface, with gain control.
  Track* AddMasterGroup() {
    Track* group = Add(0);
    group->SetGroupTrack(token, true);
    group->SetDeviceMap(token, InterfaceOutput());
    return group;
  }
  Track* AddAudioTrack(int level, DeviceMap* map = nullptr) {
    Track* track = Add(level);
    track->SetFaderControls(token, true, true, 0, kMinLevel, 0);
    if (map != nullptr) track->SetDeviceMap(token, map);
    return track;
  }
  LatencyTestDevice* Plug(Track* track, std::int32_t latency, std::int32_t inputs = 2, std::int32_t outputs = 2) {
    devices.push_back(std::make_unique<LatencyTestDevice>(inputs, outputs, latency));
    instances.byTrack[track] = devices.back().get();
    return devices.back().get();
  }
  void Rebuild() {
    arrangement->RebuildTrackStructure(token);
    core.Rebuild(token);
  }
  TrackRoute* RouteOf(const Track* track) const { return core.RouteOf(*track); }
  // A source feeding the track's route the way a sound player's ring does.
  ClickSource* Feed(Track* track, std::int64_t clickFrame, float value = 1.0f) {
    sources.push_back(std::make_unique<ClickSource>(kLayoutStereo, clickFrame, value));
    StreamBufferSettings settings;
    settings.sampleRate = kRate;
    settings.blockSize = kBlock;
    settings.hasBlock = false;
    sources.back()->Configure(settings);
    TrackRoute* route = RouteOf(track);
    EXPECT_NE(route, nullptr);
    if (route != nullptr) route->AttachPlayer(reinterpret_cast<EventPlayer*>(sources.back().get()), sources.back().get());
    return sources.back().get();
  }
  // Renders `blocks` blocks and returns the master's first two channels,
  // planar (left then right) per block, appended.
  std::vector<float> Render(int blocks, std::vector<float>* right = nullptr) {
    std::vector<float> left;
    for (int b = 0; b < blocks; ++b) {
      core.GetAudioEngine()->ProcessCycle(kBlock);
      const AudioBlock* master = core.MasterNode()->OwnBlock();
      for (std::int32_t j = 0; j < kBlock; ++j) {
        const bool silent = master == nullptr || master->silent != 0;
        left.push_back(silent ? 0.0f : reinterpret_cast<const float*>(master->Channel(0))[j]);
        if (right != nullptr) right->push_back(silent ? 0.0f : reinterpret_cast<const float*>(master->Channel(1))[j]);
      }
    }
    return left;
  }

  RenderCore core;
  RoutingTestInstances instances;
  std::vector<std::unique_ptr<LatencyTestDevice>> devices;
  std::vector<std::unique_ptr<ClickSource>> sources;
};

// The first frame at which a channel is not zero, or -1.
inline std::int64_t FirstSound(const std::vector<float>& samples) {
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (samples[i] != 0.0f) return std::int64_t(i);
  return -1;
}

}  // namespace tarvik_test
