// Audio takes over a real-time render core on a fake duplex device: an
// armed track with an audio input gets a sound take that grows second by
// second while its recording ring's samples are copied into it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "engine/players/engine_time.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "tests/engine/playback/duplex_recording_rig.h"
#include "tests/support/channel_samples.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_folder.h"
#include "core/text/utf8.h"

using namespace tarvik_test;

namespace {

constexpr std::int32_t kTakeRate = kDuplexRate;

class AudioTakeTest : public DuplexRecordingRig {};

TEST_F(AudioTakeTest, AnArmedAudioTrackRecordsATakeThatGrowsSecondBySecond) {
  ASSERT_NE(core.GetAudioEngine(), nullptr);
  ASSERT_NE(track->GetActiveInputMap(), nullptr);
  core.Rebuild(token);
  ASSERT_TRUE(core.AudioCapture());
  StartPass();

  std::int64_t lastLength = 0;  // of the take event
  std::vector<std::int64_t> lengths;
  for (int step = 0; step < 25; ++step) {  // 2.5 s in commits 100 ms apart
    CommitStep();
    const SoundEvent* take = Take();
    ASSERT_NE(take, nullptr) << step;
    if (take->End() != lastLength) lengths.push_back(lastLength = take->End());
    const auto* sound = static_cast<const Sound*>(take->GetSource());
    EXPECT_LE(sound->GetLength(), take->length) << "the sound holds what was recorded so far";
  }
  const SoundEvent* take = Take();
  auto* sound = static_cast<Sound*>(take->GetSource());
  EXPECT_EQ(sound->GetChannelCount(), 2);
  ASSERT_GE(lengths.size(), 3u) << "the take grows as recording goes on";
  for (std::size_t i = 1; i < lengths.size(); ++i) EXPECT_EQ(lengths[i] - lengths[i - 1], kTakeRate) << i;
  EXPECT_EQ(take->End(), ((2 * kTakeRate + kTakeRate / 2) / kTakeRate + 1) * kTakeRate)
      << "the event reaches the next whole second";

  // The recorded frames are the device's input, without gaps.
  const std::vector<std::int16_t> left = ReadSamples16(token, cache, *sound->GetChannel(0));
  std::int64_t counted = 0, first = -1;
  for (std::size_t i = 1; i < left.size(); ++i)
    if (left[i] != 0) {
      if (first < 0) first = std::int64_t(i);
      ++counted;
    }
  ASSERT_GT(counted, 2 * kTakeRate) << "more than two seconds of input";
  // The count rises by one every 32 frames: a skipped stretch would jump,
  // a repeated one step back.
  for (std::int64_t i = first + 1; i < first + counted; ++i) {
    const int rise = left[std::size_t(i)] - left[std::size_t(i - 1)];
    ASSERT_TRUE(rise == 0 || rise == 1) << "frame " << i << " rises by " << rise;
  }
  const std::vector<std::int16_t> right = ReadSamples16(token, cache, *sound->GetChannel(1));
  EXPECT_EQ(right[std::size_t(first + 1000)], -left[std::size_t(first + 1000)]) << "the second input channel";
}

// An empty arrangement ends where its first take ends; the render runs
// ahead of the commit that lengthens the take, so it meets that end while
// recording goes on: recording keeps the arrangement playing, and only
// stops at the end with punch-out on.
TEST_F(AudioTakeTest, RecordingIntoAnEmptyArrangementGoesOnPastTheEndOfItsFirstTake) {
  arrangement->SetEndPosition(token, 0);
  core.Rebuild(token);
  TimedPlayer* player = StartPass();
  for (int step = 0; step < 25; ++step) CommitStep();
  EXPECT_EQ(player->state.load(), PlayerState::Playing) << "the pass still plays";
  ASSERT_NE(Take(), nullptr);
  EXPECT_GE(Take()->End(), 2 * kTakeRate) << "the take grew past its first second";
}

TEST_F(AudioTakeTest, ASoundAlreadyOnTheArmedTrackIsNotWrittenOver) {
  auto* old = new Sound(token);
  old->SetFormat(token, kLayoutStereo, 16, kTakeRate / 2);
  old->SetSampleRate(token, kTakeRate);
  const std::vector<std::int16_t> values(std::size_t(kTakeRate / 2), 1234);
  for (std::int32_t c = 0; c < 2; ++c) WriteSamples16(token, cache, *old->GetChannel(c), values);
  old->AttachChild(token, *arrangement, nullptr);
  auto* placed = CreateEventOf<SoundEvent>();
  placed->InitFromSampleLength(0, kTakeRate / 2, old, track);
  {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(placed, nullptr);
    scope.Commit();
  }
  core.Rebuild(token);
  StartPass();
  for (int step = 0; step < 12; ++step) CommitStep();
  EXPECT_EQ(ReadSamples16(token, cache, *old->GetChannel(0)), values) << "the old sound keeps its samples";
  const Event* take = track->events.Next(placed);
  ASSERT_NE(take, nullptr) << "a take after the old sound";
  EXPECT_EQ(take->position, placed->End());
  EXPECT_NE(static_cast<const SourceEvent*>(take)->Source(), old);
}

TEST_F(AudioTakeTest, EachPassRecordsIntoALaneOfTheCompositeTrackAndTheOldestLaneIsReused) {
  core.preferences.compConversion = EnginePreferences::kCompRecord;
  core.preferences.maxCompTakes = 2;
  core.preferences.deleteOldestTake = true;
  core.Rebuild(token);

  RecordPass(1.2);
  EXPECT_TRUE(track->IsCompositeTrack()) << "the first pass makes the track composite";
  ASSERT_EQ(Lanes().size(), 1u);
  const DatabaseObject* first = SoundOn(*Lanes()[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SoundOn(*track), first) << "the composite track plays the take";

  RecordPass(1.2);
  ASSERT_EQ(Lanes().size(), 2u) << "one lane per pass";
  const DatabaseObject* second = SoundOn(*Lanes()[1]);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(SoundOn(*Lanes()[0]), first);
  EXPECT_EQ(SoundOn(*track), second) << "the composite track's event plays the newest take";
  EXPECT_EQ(track->events.First(), track->events.Last());

  RecordPass(1.2);
  ASSERT_EQ(Lanes().size(), 2u) << "with the most takes kept, no lane is added";
  EXPECT_EQ(SoundOn(*Lanes()[0]), second) << "the takes moved up one lane";
  const DatabaseObject* third = SoundOn(*Lanes()[1]);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, second);
  EXPECT_NE(third, first);
  EXPECT_EQ(SoundOn(*track), third);

  ASSERT_TRUE(Undo());
  EXPECT_EQ(SoundOn(*Lanes()[0]), first) << "the pass undoes as a whole";
  EXPECT_EQ(SoundOn(*Lanes()[1]), second);
  EXPECT_EQ(SoundOn(*track), second);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(SoundOn(*Lanes()[0]), second);
  EXPECT_EQ(SoundOn(*Lanes()[1]), third);
}

TEST_F(AudioTakeTest, ALoopRecordedPassMakesOneLanePerLoopTurn) {
  core.preferences.compConversion = EnginePreferences::kCompLoopRecord;
  core.preferences.maxCompTakes = 8;
  arrangement->SetLoopRange(token, 0, kTakeRate);
  arrangement->SetLoopEnabled(token, true);
  core.Rebuild(token);

  StartPass();
  for (int step = 0; step < 35; ++step) {  // three and a half turns of the one-second loop
    CommitStep();
    core.UpdateRecordingFlag(token, core.Now());
  }
  EXPECT_TRUE(track->IsCompositeTrack()) << "the looped pass makes the track composite";
  const std::vector<Track*> lanes = Lanes();
  ASSERT_EQ(lanes.size(), 4u) << "one lane per loop turn";
  std::vector<const DatabaseObject*> sounds;
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    const Event* take = lanes[i]->FirstEvent();
    ASSERT_NE(take, nullptr) << "lane " << i;
    ASSERT_TRUE(take->IsSound());
    // (A sample-based take starts where the first commit of its turn finds
    // the time: within the first fifth of a second after the loop start.)
    EXPECT_LT(take->position, kTakeRate / 5) << "each turn records from the loop start, lane " << i;
    EXPECT_LE(take->End(), kTakeRate) << "and not past the loop end, lane " << i;
    const auto* sound = static_cast<const Sound*>(static_cast<const SourceEvent*>(take)->Source());
    for (const DatabaseObject* other : sounds) EXPECT_NE(other, sound) << "a sound of its own, lane " << i;
    sounds.push_back(sound);
    if (i + 1 < lanes.size()) {
      const std::vector<std::int16_t> left = ReadSamples16(token, cache, *const_cast<Sound*>(sound)->GetChannel(0));
      EXPECT_EQ(take->End(), kTakeRate) << "a whole turn reaches the loop end, lane " << i;
      ASSERT_EQ(std::int64_t(left.size()), take->length) << "lane " << i;
      std::size_t filled = 0;
      for (std::int16_t v : left) filled += v != 0;
      EXPECT_GT(filled, std::size_t(take->length * 9 / 10)) << "the turn's input, lane " << i;
    }
  }
  // The composite track plays the newest turn from where it starts on.
  ASSERT_NE(track->events.Last(), nullptr);
  EXPECT_EQ(static_cast<const SourceEvent*>(track->events.Last())->Source(), sounds.back());
  EXPECT_EQ(track->events.Last()->position, lanes.back()->FirstEvent()->position);
  EXPECT_EQ(track->events.Last()->End(), kTakeRate);
  core.StopAllPlayers(token);
  core.SetRecordTarget(token, nullptr);

  // Every turn is a pass of its own player: an undo takes back the last turn.
  ASSERT_TRUE(Undo());
  ASSERT_EQ(Lanes().size(), 3u);
  EXPECT_EQ(static_cast<const SourceEvent*>(track->events.Last())->Source(), sounds[2]);
  ASSERT_TRUE(Redo());
  ASSERT_EQ(Lanes().size(), 4u);
  EXPECT_EQ(SoundOn(*Lanes()[3]), sounds[3]);
}

TEST_F(AudioTakeTest, ASoundThatIsTheRecordTargetRecordsTheInputItself) {
  auto* target = new Sound(token);
  target->SetFormat(token, kLayoutStereo, 16, 0);
  target->SetSampleRate(token, kTakeRate);
  target->AttachChild(token, *arrangement, nullptr);
  track->SetRecordArm(token, false);  // only the sound records
  core.SetObject(token, target);  // the engine plays the sound itself
  core.Rebuild(token);
  ASSERT_TRUE(core.AudioCapture());
  RunFor(4096);
  core.SetRecordTarget(token, target);
  auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kSoundPlayer));
  player->StartTopLevel(token, target, nullptr, 0, core.Now());
  core.UpdateRecordingFlag(token, core.Now() + 1);
  ASSERT_TRUE(core.IsRecording());
  for (int step = 0; step < 15; ++step) CommitStep();

  EXPECT_GT(target->GetLength(), kTakeRate) << "the sound grows as the input comes in";
  EXPECT_EQ(Take(), nullptr) << "no take on the track";
  const std::vector<std::int16_t> left = ReadSamples16(token, cache, *target->GetChannel(0));
  std::int64_t first = -1, counted = 0;
  for (std::size_t i = 0; i < left.size(); ++i)
    if (left[i] != 0) {
      if (first < 0) first = std::int64_t(i);
      ++counted;
    }
  ASSERT_GT(counted, kTakeRate) << "more than a second of input";
  for (std::int64_t i = first + 1; i < first + counted; ++i) {
    const int rise = left[std::size_t(i)] - left[std::size_t(i - 1)];
    ASSERT_TRUE(rise == 0 || rise == 1) << "frame " << i << " rises by " << rise;
  }
}


TEST_F(AudioTakeTest, ATakeIsAValidWaveFileInTheProjectFolderAtEveryCommit) {
  TempFolder folder;
  project->SetFilePath(token, folder.Path(L"Song.tvk"));
  core.preferences.newSoundBitDepth = 16;
  core.Rebuild(token);
  StartPass();
  Sound* sound = nullptr;
  for (int step = 0; step < 15; ++step) {
    CommitStep();
    ASSERT_NE(Take(), nullptr);
    sound = static_cast<Sound*>(Take()->GetSource());
    ASSERT_FALSE(sound->GetFilePath().empty()) << "the take has its file";
    EXPECT_EQ(sound->GetFilePath().rfind(folder.Path(L""), 0), 0u) << "in the project's folder";
#ifndef _WIN32
    EXPECT_EQ(SoxiAnswer(sound->GetFilePath(), "-s"), std::to_string(sound->GetLength())) << "step " << step;
    EXPECT_EQ(SoxiAnswer(sound->GetFilePath(), "-c"), "2");
    EXPECT_EQ(SoxiAnswer(sound->GetFilePath(), "-r"), std::to_string(kTakeRate));
#endif
  }
#ifndef _WIN32
  // The file holds the take's samples.
  const std::wstring raw = folder.Path(L"left.raw");
  const std::string command = "sox '" + ToUtf8(sound->GetFilePath()) + "' -t raw -e signed -b 16 '" + ToUtf8(raw) +
                              "' remix 1 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<std::int16_t> fromFile(std::size_t(sound->GetLength()));
  FILE* in = std::fopen(ToUtf8(raw).c_str(), "rb");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(std::fread(fromFile.data(), 2, fromFile.size(), in), fromFile.size());
  std::fclose(in);
  EXPECT_EQ(fromFile, ReadSamples16(token, cache, *sound->GetChannel(0)));
#endif
}

// The project remembers the file recording made for a take; the file counts
// as unused only once the take's sound is gone from the arrangement and
// from its undo history too.
TEST_F(AudioTakeTest, ATakesFileIsUnusedOnceItsSoundLeftTheUndoHistory) {
  TempFolder folder;
  project->SetFilePath(token, folder.Path(L"Song.tvk"));
  core.Rebuild(token);
  RecordPass(0.5);
  ASSERT_NE(Take(), nullptr);
  const std::wstring path = static_cast<Sound*>(Take()->GetSource())->GetFilePath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(project->Recorded().FilesOfGoneSounds().empty()) << "the take is in the arrangement";
  ASSERT_TRUE(arrangement->History().Undo());
  ASSERT_EQ(Take(), nullptr) << "the pass is undone";
  EXPECT_TRUE(project->Recorded().FilesOfGoneSounds().empty()) << "a redo brings the take back";
  arrangement->History().Clear();
  EXPECT_EQ(project->Recorded().FilesOfGoneSounds(), std::vector<std::wstring>{path});
}

#ifndef _WIN32
// The channel's samples as 32-bit floats.
std::vector<float> AudioTakeFloats(const LockToken& token, SampleBlockCache& cache, SoundChannel& channel) {
  std::vector<float> values(std::size_t(channel.Length()));
  SampleCacheLock hold(cache.Mutex());
  SampleReadCursor reader;
  reader.Reset(&channel, false);
  reader.Read(token, SampleTransfer{std::int32_t(values.size()), values.data(), kFloat32, 1});
  return values;
}
#endif

// Takes are written in the file format and bit depth the preferences ask
// for (0: the input device's, here 32-bit float), and sox reads every one
// of them back with the take's samples.
TEST_F(AudioTakeTest, TakeFilesFollowThePreferredFormatAndBitDepth) {
  struct Case {
    std::int32_t fileFormat, bits;
    const wchar_t* extension;
    const char* soxType;
    const char* soxBits;
  } cases[] = {
      {EnginePreferences::kWav, 24, L".wav", "wav", "24"},
      {EnginePreferences::kWav, 0, L".wav", "wav", "32"},
      {EnginePreferences::kAif, 16, L".aif", "aifc", "16"},
      {EnginePreferences::kAiff, 32, L".aiff", "aifc", "32"},
      // (Neither sox nor libsndfile decodes the little-endian floats of an
      // AIFC file: libsndfile reads its header.)
      {EnginePreferences::kAiff, -32, L".aiff", nullptr, nullptr},
  };
  core.Rebuild(token);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fileFormat) + " " + std::to_string(c.bits));
    TempFolder folder;
    project->SetFilePath(token, folder.Path(L"Song.tvk"));
    core.preferences.newSoundFileFormat = c.fileFormat;
    core.preferences.newSoundBitDepth = c.bits;
    RecordPass(1.2);
    const SoundEvent* take = Take();
    ASSERT_NE(take, nullptr);
    auto* sound = static_cast<Sound*>(take->GetSource());
    EXPECT_EQ(sound->GetBits(), c.bits != 0 ? c.bits : -32);
    const std::wstring path = sound->GetFilePath();
    const std::wstring fileName = path.substr(path.find_last_of(L"/\\") + 1);
    ASSERT_GT(fileName.size(), std::wcslen(c.extension)) << "a sound of an unnamed track still names its file";
    EXPECT_EQ(fileName.substr(fileName.size() - std::wcslen(c.extension)), c.extension);
#ifndef _WIN32
    if (c.soxType == nullptr) {
      std::string info;
      if (FILE* pipe = popen(("sndfile-info '" + ToUtf8(path) + "'").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) info += buffer;
        pclose(pipe);
      }
      EXPECT_NE(info.find("Frames      : " + std::to_string(sound->GetLength()) + "\n"), std::string::npos) << info;
      EXPECT_NE(info.find("Channels    : 2\n"), std::string::npos) << info;
    } else {
      EXPECT_EQ(SoxiAnswer(path, "-t"), c.soxType);
      EXPECT_EQ(SoxiAnswer(path, "-b"), c.soxBits);
      EXPECT_EQ(SoxiAnswer(path, "-s"), std::to_string(sound->GetLength()));
      const std::wstring raw = folder.Path(L"left.f32");
      const std::string command =
          "sox '" + ToUtf8(path) + "' -t raw -e floating-point -b 32 '" + ToUtf8(raw) + "' remix 1 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
      std::vector<float> fromFile(std::size_t(sound->GetLength()));
      FILE* in = std::fopen(ToUtf8(raw).c_str(), "rb");
      ASSERT_NE(in, nullptr);
      EXPECT_EQ(std::fread(fromFile.data(), 4, fromFile.size(), in), fromFile.size());
      std::fclose(in);
      const std::vector<float> samples = AudioTakeFloats(token, cache, *sound->GetChannel(0));
      ASSERT_EQ(fromFile.size(), samples.size());
      for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_NEAR(fromFile[i], samples[i], 1.0 / 32768) << "frame " << i;
    }
#endif
    // The next case makes a take of its own.
    {
      EventEditScope scope(token, *arrangement);
      scope.Begin();
      scope.Remove(track->events.First());
      scope.Commit();
    }
  }
}

}  // namespace

namespace {

// Where a take lands against what was heard: playback on the track is
// heard its output latency after the engine renders it, and the input
// reaches the engine its input latency after it was played. A take frame
// at arrangement position p holds what came in while p was heard.
struct TakeLatencyCase {
  std::int32_t input, output;  // frames the device reports
  bool inGroup;                // the track plays out through a group above it
  bool composite;              // the take goes to a lane of the track
};

class TakeLatencyTest : public DuplexRecordingRig, public ::testing::WithParamInterface<TakeLatencyCase> {};

TEST_P(TakeLatencyTest, ATakeLandsWhereItWasPlayedAgainstWhatWasHeard) {
  if (GetParam().inGroup) {
    Track* group = Add(0, track);
    group->SetGroupTrack(token, true);
    group->SetFaderControls(token, true, true, 0, -4800, 0);
    group->SetDeviceMap(token, track->GetDeviceMap());
    track->SetDeviceMap(token, nullptr);
    track->SetLevel(token, 1);
    arrangement->RebuildTrackStructure(token);
    ASSERT_EQ(track->GetParent(), group);
  }
  if (GetParam().composite) core.preferences.compConversion = EnginePreferences::kCompRecord;
  // The routing reads the device's latencies as it is rebuilt.
  duplex->inputLatency = GetParam().input;
  duplex->outputLatency = GetParam().output;
  core.Rebuild(token);
  const TimedPlayer* player = StartPass();
  const std::int64_t heardFrom = engine_time::MicrosecondsToFrames(player->startTime, kTakeRate);  // position 0 is heard here
  for (int step = 0; step < 15; ++step) CommitStep();
  if (GetParam().composite) ASSERT_EQ(Lanes().size(), 1u);
  const SoundEvent* take = GetParam().composite ? static_cast<const SoundEvent*>(Lanes()[0]->FirstEvent()) : Take();
  ASSERT_NE(take, nullptr);
  const auto* sound = static_cast<Sound*>(take->GetSource());
  const std::vector<std::int16_t> left = ReadSamples16(token, cache, *sound->GetChannel(0));
  // The input counts stream frames: as 16-bit samples the value rounds up
  // to k at frame 32 k - 16.
  int checked = 0;
  for (std::size_t i = 1; i < left.size() && checked < 3; ++i) {
    if (left[i] <= 0 || left[i] == left[i - 1]) continue;
    const std::int64_t position = take->position + std::int64_t(i) - take->sourceOffset;
    const std::int64_t cameIn = 32 * std::int64_t(left[i]) - 16;  // the engine read it at this stream frame
    EXPECT_NEAR(cameIn - (heardFrom + position), GetParam().input, 1) << "take frame " << i;
    ++checked;
  }
  EXPECT_EQ(checked, 3);
}

INSTANTIATE_TEST_SUITE_P(Latencies, TakeLatencyTest,
                         ::testing::Values(TakeLatencyCase{0, 0, false, false}, TakeLatencyCase{1024, 0, false, false},
                                           TakeLatencyCase{0, 768, false, false},
                                           TakeLatencyCase{4096, 2048, false, false},
                                           TakeLatencyCase{4096, 2048, true, false},
                                           TakeLatencyCase{0, 768, true, false}, TakeLatencyCase{4096, 2048, false, true},
                                           TakeLatencyCase{4096, 2048, true, true}));

}  // namespace
