#pragma once
// The action fixture with real sounds: 16-bit sounds below the arrangement
// and sound events on its tracks. The sample-block cache outlives the
// project, which frees the sounds' blocks through it.

#include <cstdint>
#include <vector>

#include "model/sounds/sound.h"
#include "tests/actions/action_fixture.h"
#include "tests/support/channel_samples.h"

namespace tarvik_test {

struct SampleCacheHolder {
  SampleBlockCache cache;
};

class SoundActionTest : protected SampleCacheHolder, public ActionTest {
 protected:
 public:
  using Samples = std::vector<std::int16_t>;

 protected:

  // A mono sound below the arrangement holding the values.
  Sound* NewSound(const Samples& values, const wchar_t* name = L"take") {
    auto* sound = new Sound(token);
    sound->SetFormat(token, channel_layout::kMono, 16, std::int64_t(values.size()));
    WriteSamples16(token, cache, *sound->GetChannel(0), values);
    sound->SetName(token, name);
    sound->AttachChild(token, *arrangement, nullptr);
    return sound;
  }
  // Frames 1, 2, 3, ... (wrapping at 30000).
  static Samples Ramp(std::int64_t frames) {
    Samples values(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int16_t(i % 30000 + 1);
    return values;
  }
  // A sound event playing frames [offset, offset + frames) of the sound at
  // a position; its arrangement length follows from the frames.
  SoundEvent* PlaySound(std::int64_t position, Sound* sound, std::int64_t offset, std::int64_t frames,
                        bool selected = true, Track* track = nullptr) {
    auto* e = CreateEventOf<SoundEvent>();
    e->InitFromSampleLength(position, frames, sound, track != nullptr ? track : tracks[0]);
    e->sourceOffset = offset;
    return Put(e, selected);
  }
  Samples Read(const Sound& sound, std::int32_t channel = 0) {
    return ReadSamples16(token, cache, *sound.GetChannel(channel));
  }
  std::vector<SoundEvent*> SoundEvents() const {
    std::vector<SoundEvent*> events;
    for (Event* e : Events())
      if (e->IsSound()) events.push_back(static_cast<SoundEvent*>(e));
    return events;
  }
};

}  // namespace tarvik_test
