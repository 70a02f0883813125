// Auditions of listed sound files: what the engine is asked to play (the
// temporary sound, its own position, the target track, the bar-start flag
// and the gain), one audition at a time, the gain while it plays, and the
// files that play nothing. The engine records its commands instead of
// running them. The sounds are written here, so the test runs on both
// trees.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/playback/playback_engine.h"
#include "model/sounds/sound.h"
#include "pages/browser/file_audition.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/pages/start/project_tree_files.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

class RecordingEngine : public PlaybackEngine {
 public:
  void ExecuteCommand(EngineCommand&) override {}
};

// Half a second of a 16-bit mono 440 Hz tone at 44.1 kHz.
void WriteBeep(const std::wstring& path) {
  constexpr std::uint32_t kFrames = 22050;
  std::vector<std::uint8_t> bytes;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) bytes.push_back(std::uint8_t(v >> (8 * i))); };
  auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
  tag("RIFF");
  u32(36 + kFrames * 2);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(44100);
  u32(44100 * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(kFrames * 2);
  for (std::uint32_t i = 0; i < kFrames; ++i) u16(std::uint16_t(std::int16_t(8000.0 * std::sin(i * 0.0627))));
  std::ofstream(std::filesystem::path(path), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                      std::streamsize(bytes.size()));
}

std::vector<const EngineCommand*> Queued(PlaybackEngine& engine, EngineCommandKind kind) {
  std::vector<const EngineCommand*> found;
  const EngineCommandQueue::List& queued = engine.Queue().Queued();
  for (const EngineCommand* c = queued.First(); c != nullptr; c = queued.Next(c))
    if (c->kind == kind) found.push_back(c);
  return found;
}

class FileAuditionTest : public ArrangementTest {
 protected:
  FileAuditionTest() {
    cache.StartUp(L"", false);
    InstallStandardSoundFormats();
    for (const wchar_t* name : {L"One.wav", L"Two.wav"}) WriteBeep(folder.Path(name));
    shown.name = folder.Path(L"");
    shown.kind = kFileFolder;
    for (const wchar_t* name : {L"One.wav", L"Two.wav", L"Broken.wav"}) {
      auto entry = std::make_unique<FileEntry>();
      entry->name = name;
      entry->kind = kFileSound;
      entry->parent = &shown;
      shown.children.push_back(std::move(entry));
    }
    MakeFileBelow(folder, L"Broken.wav");  // a single byte: no sound file
  }

  FileEntry& Entry(int index) { return *shown.children[std::size_t(index)]; }

  SampleBlockCache cache;
  TempFolder folder;
  FileEntry shown;
  RecordingEngine engine;
  FileAudition audition{AuditionServices{[this] { return &engine; }, nullptr}};
};

TEST_F(FileAuditionTest, ASoundPlaysFromItsOwnPositionThroughTheFocusTrack) {
  Track* focus = Add(0);
  arrangement->SetFocusTrack(token, focus);
  engine.Core().SetObject(token, arrangement);
  audition.SetAuditionGain(-350);
  const struct {
    bool onFocusTrack;
    bool onBarStart;
    bool controls;
    RefTarget* target;
    std::int32_t gain;
  } cases[] = {
      {true, true, true, focus, -350},
      {false, false, true, nullptr, -350},
      {true, false, false, focus, 0},  // hidden controls play at 0 dB
  };
  for (const auto& c : cases) {
    audition.auditionOnFocusTrack = c.onFocusTrack;
    audition.auditionOnBarStart = c.onBarStart;
    audition.SetAuditionControls(c.controls);
    ASSERT_TRUE(audition.Audition(Entry(0)));
    const std::vector<const EngineCommand*> plays = Queued(engine, EngineCommandKind::PlayObject);
    ASSERT_EQ(plays.size(), 1u);  // a newer play drops the queued one
    const EngineCommand& play = *plays.back();
    EXPECT_EQ(play.object.Get(), audition.Object());
    EXPECT_EQ(play.startPosition, -1);
    EXPECT_EQ(play.target.Get(), c.target);
    EXPECT_EQ(play.word, c.onBarStart ? 1u : 0u);
    EXPECT_EQ(play.gain, c.gain);
    auto* sound = dynamic_cast<Sound*>(audition.Object());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetProject(), nullptr) << "the sound belongs to no project";
    EXPECT_EQ(sound->GetFilePath(), Entry(0).GetFullPath());
  }
}

TEST_F(FileAuditionTest, WithoutTheFocusTrackASoundPlaysOnTheFirstAutomationLane) {
  // 0 "Plain"; 0 "A" hosting 1 "B", with the parameter track 1 "L" that
  // the structure moves under B: an automation lane.
  std::vector<Track*> t = AddLevels({0, 0, 1, 1});
  Track* a = t[1];
  Track* b = t[2];
  Track* lane = t[3];
  lane->SetParameterTrack(token, true);
  arrangement->RebuildTrackStructure(token);
  ASSERT_TRUE(lane->IsAutomationLane());
  ASSERT_FALSE(t[0]->IsAutomationLane());
  arrangement->SetFocusTrack(token, a);
  engine.Core().SetObject(token, arrangement);
  const struct {
    bool withLane;
    bool onFocusTrack;
    Track* target;
  } cases[] = {
      {true, true, b},         // the focus track followed down to the device it hosts
      {true, false, lane},     // the first automation lane in track order
      {false, false, nullptr},  // no track is a lane
      {false, true, a},        // A now holds two tracks and hosts none
  };
  for (const auto& c : cases) {
    lane->SetParameterTrack(token, c.withLane);
    arrangement->RebuildTrackStructure(token);
    audition.auditionOnFocusTrack = c.onFocusTrack;
    ASSERT_TRUE(audition.Audition(Entry(0)));
    const std::vector<const EngineCommand*> plays = Queued(engine, EngineCommandKind::PlayObject);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays.back()->target.Get(), c.target) << c.withLane << c.onFocusTrack;
  }
}

TEST_F(FileAuditionTest, ASecondAuditionRemovesTheFirstSound) {
  ASSERT_TRUE(audition.Audition(Entry(0)));
  ObjectRef first;
  first.Set(audition.Object());
  ASSERT_TRUE(audition.Audition(Entry(1)));
  EXPECT_EQ(first.Get(), nullptr) << "the first temporary sound is gone";
  EXPECT_EQ(audition.Entry(), &Entry(1));
  EXPECT_EQ(audition.Progress(), 0);

  // A file that does not load plays nothing, and the running one stopped.
  EXPECT_FALSE(audition.Audition(Entry(2)));
  EXPECT_EQ(audition.Entry(), nullptr);
  EXPECT_EQ(audition.Object(), nullptr);
  // Kinds other than sounds leave a running audition alone.
  ASSERT_TRUE(audition.Audition(Entry(0)));
  FileEntry folderEntry;
  folderEntry.kind = kFileFolder;
  EXPECT_FALSE(audition.Audition(folderEntry));
  EXPECT_EQ(audition.Entry(), &Entry(0));
}

TEST_F(FileAuditionTest, GainChangesWhilePlayingReachTheEngineWithinTheRange) {
  ASSERT_TRUE(audition.Audition(Entry(0)));
  const struct {
    std::int32_t set;
    std::int32_t posted;
  } cases[] = {{600, 600}, {99999, 1200}, {-99999, -4800}};
  for (const auto& c : cases) {
    audition.SetAuditionGain(c.set);
    EXPECT_EQ(audition.Gain(), c.posted);
    const std::vector<const EngineCommand*> gains = Queued(engine, EngineCommandKind::SetAuditionGain);
    ASSERT_FALSE(gains.empty());
    EXPECT_EQ(gains.back()->gain, c.posted);
  }
  audition.SetAuditionControls(false);
  EXPECT_EQ(Queued(engine, EngineCommandKind::SetAuditionGain).back()->gain, 0);
}

TEST_F(FileAuditionTest, ASoundThatIsNotPlayingEndsTheAuditionAtTheTick) {
  ASSERT_TRUE(audition.Audition(Entry(0)));
  audition.OnAuditionTick();  // the engine never started it
  EXPECT_EQ(audition.Entry(), nullptr);
  EXPECT_EQ(audition.Object(), nullptr);
}

}  // namespace

TEST(AuditionGainText, OffZeroAndSignedDecibels) {
  const struct {
    std::int32_t gain;
    const wchar_t* text;
  } cases[] = {{-4800, L"Off"}, {0, L"0.00"}, {350, L"+3.50"}, {-1225, L"-12.25"}, {5, L"+0.05"}, {1200, L"+12.00"}};
  for (const auto& c : cases) EXPECT_EQ(AuditionGainText(c.gain), c.text) << c.gain;
}

namespace {

// One quarter note on channel 1, 96 ticks a quarter.
void WriteMidiFile(const std::wstring& path) {
  const std::uint8_t bytes[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                'M', 'T', 'r', 'k', 0, 0, 0, 12,
                                0, 0x90, 60, 100, 96, 0x80, 60, 0, 0, 0xFF, 0x2F, 0};
  std::ofstream(std::filesystem::path(path), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes), std::streamsize(sizeof bytes));
}

}  // namespace

TEST_F(FileAuditionTest, AMidiFilePlaysOnlyThroughTheFocusTrackOfAPlayingArrangementAtItsTempo) {
  WriteMidiFile(folder.Path(L"Tune.mid"));
  FileEntry& tune = Entry(0);
  tune.name = L"Tune.mid";
  tune.kind = kFileMidi;
  audition.SetAuditionGain(-350);
  EXPECT_FALSE(audition.Audition(tune)) << "no arrangement plays";
  EXPECT_TRUE(Queued(engine, EngineCommandKind::PlayObject).empty());

  Track* focus = Add(0);
  engine.Core().SetObject(token, arrangement);
  arrangement->SetFocusTrack(token, nullptr);
  EXPECT_FALSE(audition.Audition(tune)) << "an arrangement without a focus track";
  arrangement->SetFocusTrack(token, focus);
  ASSERT_EQ(arrangement->GetTempoMap().Tempos().size(), 1u);
  const double inForce = arrangement->GetTempoMap().Tempos()[0].ticksPerMicrosecond;
  // Before its first tempo segment the arrangement's own tempo holds.
  arrangement->SetTicksPerMicrosecond(0.05);
  EXPECT_DOUBLE_EQ(AuditionTempoFactor(*arrangement, -1), 0.05);
  EXPECT_DOUBLE_EQ(AuditionTempoFactor(*arrangement, 0), inForce);
  ASSERT_TRUE(audition.Audition(tune));
  const std::vector<const EngineCommand*> plays = Queued(engine, EngineCommandKind::PlayObject);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0]->target.Get(), focus);
  EXPECT_EQ(plays[0]->startPosition, -1);
  EXPECT_EQ(plays[0]->gain, 0) << "the track's own level";
  auto* sequence = dynamic_cast<Sequence*>(audition.Object());
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->GetKind(), SequenceKind::Notes);
  EXPECT_EQ(sequence->GetParent(), nullptr) << "the import's folder is gone";
  EXPECT_DOUBLE_EQ(sequence->GetTicksPerMicrosecond(), inForce) << "the tempo in force at the start";
  EXPECT_NE(sequence->GetPlayTimeline(), nullptr);
  audition.StopAudition();
  EXPECT_EQ(audition.Object(), nullptr);
}
