#pragma once
// A sample-based arrangement at 44.1 kHz with sounds at the same rate, so
// that arrangement positions and source frames count alike, and a snapshot
// of the fields that sizing, splitting and fading change.

#include <tuple>

#include "model/events/sound_event_fade.h"
#include "tests/actions/action_fixture.h"

namespace tarvik_test {

struct SoundState {
  std::int64_t position, length, sourceOffset, sampleLength;
  std::uint8_t flags;
  SoundEventFade fade;

  static SoundState Of(const SoundEvent& e) {
    return {e.position, e.length, e.sourceOffset, e.sampleLength, e.flags, SoundEventFade::Of(e)};
  }
  bool operator==(const SoundState& o) const {
    return std::tie(position, length, sourceOffset, sampleLength, flags) ==
               std::tie(o.position, o.length, o.sourceOffset, o.sampleLength, o.flags) &&
           fade == o.fade;
  }
};

class SampleArrangementTest : public ActionTest {
 protected:
  SampleArrangementTest() {
    arrangement->SetTickBased(token, false);
    arrangement->SetSampleRate(token, 44100);
    sound = NewChild<TestSound>();
    sound->SetTickBased(token, false);
    sound->SetSampleRate(token, 44100);
  }
  // A Sound event playing `sound` from offset, optionally with its length
  // given in source frames.
  SoundEvent* Clip(std::int64_t position, std::int64_t length, std::int64_t offset = 0, Track* track = nullptr,
                   bool selected = false, bool followsSound = false) {
    auto* e = CreateEventOf<SoundEvent>();
    e->Init(position, length, offset, sound, track != nullptr ? track : tracks[0]);
    if (followsSound) {
      e->flags |= event_flags::kFollowsSound;
      e->sampleLength = length;
    }
    return Put(e, selected);
  }

  TestSound* sound = nullptr;
};

}  // namespace tarvik_test
