#pragma once
// An offline render core whose arrangement plays an instrument track through
// the test synth plug-in (loaded through the host, joined to the routing
// graph like any instance), with the MIDI events the synth received read
// back from its probe as stream frames.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/players/engine_time.h"
#include "engine/players/timed_player.h"
#include "model/events/event.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"
#include "tests/engine/playback/routing_test_rig.h"
#include "tests/support/event_edits.h"

namespace tarvik_test {

// The instance finder of the synth tests, counting the loader wake-ups a
// program or state request asks for.
class SynthTestInstances : public RoutingTestInstances {
 public:
  void PostStateRequest() override { ++stateRequests; }
  int stateRequests = 0;
};

// Outlives the render core the test closes first.
struct HostedSynthHolder {
  VstHost host{"Tarvik", "Tarvik"};
  std::unique_ptr<VstPluginInstance> synth;
  SynthTestInstances synthInstances;
};

// One MIDI event as the synth received it, at its stream frame.
struct SynthEvent {
  std::int64_t frame;
  std::uint8_t status, data1, data2;
  bool operator==(const SynthEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SynthEvent& e) {
  return out << "{" << e.frame << " " << std::hex << int(e.status) << " " << int(e.data1) << " " << int(e.data2)
             << std::dec << "}";
}

class HostedSynthTest : protected HostedSynthHolder, public RoutingTest {
 protected:
  HostedSynthTest() {
    arrangement->SetTickBased(token, true);
    std::unique_ptr<VstModule> module = OpenModule(host, SYNTH_DLL, kRate, kBlock);
    EXPECT_NE(module, nullptr);
    if (module == nullptr) return;
    VstModule* raw = module.get();
    synth = std::make_unique<VstPluginInstance>(std::move(module), WidePath(SYNTH_DLL), 0, kFloat32);
    host.AddModule(raw);
    core.SetInstances(&synthInstances);
    AddMasterGroup();
    synthDefinition = MakeObject<DeviceDefinition>();
    synthMap = PluginMap(WidePath(SYNTH_DLL).c_str(), 0, kLayoutStereo);
    synthMap->SetDeviceDefinition(token, synthDefinition);
    synthMap->SetMidiOutputChannel(token, 2);
    synthTrack = AddAudioTrack(1, synthMap);
    synthInstances.byTrack[synthTrack] = synth.get();
  }
  ~HostedSynthTest() override { core.StopAllPlayers(token); }

  // A sequence of notes {position, note, velocity} of `length` ticks,
  // placed on the synth track at `at`.
  struct NoteSpec {
    std::int64_t position;
    std::uint8_t note;
    std::uint8_t velocity;
  };
  void PlaceNotes(std::int64_t at, std::int64_t length, std::initializer_list<NoteSpec> notes) {
    auto* sequence = new Sequence(token);
    sequence->AttachChild(token, *project, nullptr);
    EditEvents(token, *sequence, [&](EventEditScope& scope) {
      for (const NoteSpec& n : notes) {
        auto* note = CreateEventOf<NoteEvent>();
        note->position = n.position;
        note->length = length;
        note->note = n.note;
        note->velocity = n.velocity;
        note->releaseVelocity = 33;
        scope.Insert(note, nullptr);
      }
    });
    auto* event = CreateEventOf<SourceEvent>();
    event->Set(at, 1 << 20, 0, 1.0, sequence, synthTrack);
    EditEvents(token, *arrangement, [&](EventEditScope& scope) { scope.Insert(event, nullptr); });
  }

  // The stream frame of an arrangement position, through the tempo map.
  std::int64_t FrameOf(std::int64_t position) {
    return engine_time::MicrosecondsToFrames(arrangement->ToMicroseconds(token, position), kRate);
  }
  // The frame at which a player started at `origin` sends what is due at
  // `position`: counted from its own origin frame, as device times are.
  std::int64_t FrameFrom(std::int64_t origin, std::int64_t position) {
    const std::int64_t us = arrangement->ToMicroseconds(token, position) - arrangement->ToMicroseconds(token, origin);
    return FrameOf(origin) + engine_time::MicrosecondsToFrames(us, kRate);
  }

  void StartArrangement() {
    auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
    player->StartTopLevel(token, arrangement, nullptr, 0, core.Now());
  }
  // Runs whole cycles, the players rendering a little ahead of each.
  void RunBlocks(int blocks) {
    for (int b = 0; b < blocks; ++b) {
      core.RenderBlock(token, core.Now() + 200000, nullptr);
      core.GetAudioEngine()->ProcessCycle(kBlock);
    }
  }

  // What the synth received since the last call, at stream frames (the
  // synth processes every cycle from the first, so a block's number gives
  // its frame).
  std::vector<SynthEvent> Received() {
    TestPluginProbe& probe = ProbeOf(*synth);
    std::vector<SynthEvent> events;
    for (std::int32_t i = 0; i < probe.eventLogCount; ++i) {
      const ProbeLoggedEvent& e = probe.eventLog[i];
      events.push_back({std::int64_t(e.block) * kBlock + e.event.deltaFrames, e.event.status, e.event.data1,
                        e.event.data2});
    }
    probe.eventLogCount = 0;
    return events;
  }

  // The synth's presets: of its definition, so that the track takes them
  // without a warning.
  Preset* SynthPreset(std::int32_t kind, std::int32_t program) {
    auto* preset = MakeObject<Preset>(synthDefinition);
    preset->SetKind(token, kind);
    preset->SetProgramNumber(token, program);
    return preset;
  }

  DeviceDefinition* synthDefinition = nullptr;
  DeviceMap* synthMap = nullptr;
  Track* synthTrack = nullptr;
};

}  // namespace tarvik_test
