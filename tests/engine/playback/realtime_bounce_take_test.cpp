// A bounce recorded in real time: a bounce-record track without an audio
// input of its own gets a float take in its device's layout that records
// what its chain plays (here the live input of a track inside the chain).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/engine/playback/duplex_recording_rig.h"
#include "tests/support/channel_samples.h"

using namespace tarvik_test;

namespace {

class RealtimeBounceTakeTest : public DuplexRecordingRig {
 protected:
  RealtimeBounceTakeTest() {
    // The rig's input track moves into the chain of a new bounce track that
    // plays to the device; it is not armed, so only the bounce records.
    bounce = Add(0, track);
    auto* output = MakeObject<DeviceMap>();
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, kLayoutStereo, 0);
    bounce->SetDeviceMap(token, output);
    bounce->SetBounceEnabled(token, true);
    bounce->SetRealtimeBounce(token, true);
    bounce->SetBounceRecord(token, true);
    track->SetRecordArm(token, false);
    track->SetDeviceMap(token, nullptr);
    track->SetLevel(token, 1);
    track->SetFaderControls(token, true, false, 0, 0, 0);
    arrangement->RebuildTrackStructure(token);
    core.Rebuild(token);
  }
  const SoundEvent* BounceTake() const {
    for (const Event* e = bounce->FirstEvent(); e != nullptr; e = bounce->events.Next(e))
      if (e->IsSound()) return static_cast<const SoundEvent*>(e);
    return nullptr;
  }

  Track* bounce = nullptr;
};

TEST_F(RealtimeBounceTakeTest, ABounceRecordTrackWithoutInputRecordsItsChainIntoAFloatTake) {
  ASSERT_TRUE(core.AudioCapture());
  RecordPass(1.5);
  EXPECT_EQ(Take(), nullptr) << "the unarmed input track records nothing";
  const SoundEvent* take = BounceTake();
  ASSERT_NE(take, nullptr);
  EXPECT_FALSE(take->IsSelected()) << "a bounce take is not selected";
  const auto* sound = static_cast<const Sound*>(take->GetSource());
  EXPECT_EQ(sound->GetChannelCount(), 2);
  EXPECT_EQ(sound->GetBits(), -32);

  // The input's frame count, as it passed through the chain: it rises
  // steadily from the first recorded frame on.
  const std::vector<std::int16_t> left = ReadSamples16(token, cache, *sound->GetChannel(0));
  std::int64_t first = -1, counted = 0;
  for (std::size_t i = 0; i < left.size(); ++i)
    if (left[i] != 0) {
      if (first < 0) first = std::int64_t(i);
      ++counted;
    }
  ASSERT_GT(counted, kDuplexRate) << "more than a second of the chain's output";
  for (std::int64_t i = first + 1; i < first + counted; ++i) {
    const int rise = left[std::size_t(i)] - left[std::size_t(i - 1)];
    ASSERT_GE(rise, 0) << "frame " << i;
    ASSERT_LE(rise, 1) << "frame " << i;
  }
}

}  // namespace
