// The waveform columns on real sounds: sample columns of each block format,
// the standalone mapping's bad inputs, a one-block edit and the drawn
// event's envelope; after edits of some blocks the columns are those a
// computation of every block gives.
#include "gui/waveform/waveform_painter.h"
#include "regions/tracks/editor_waveform_mapping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/view/editor_view.h"
#include "engine/kernels/sample_format.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/channel_layout.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"
#include "tests/support/model_fixtures.h"

namespace {

constexpr std::int32_t kFrames = 3 * SampleBlock::kMaxFrames;

class WaveformPainterTest : public ::testing::Test {
 protected:
  WaveformPainterTest() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sound.reset(new Sound(token));
  }
  // Writes a ramp of 16-bit samples into every block of a mono 16-bit
  // sound: frame f holds (f % 1000) - 500.
  void MakeRamp() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sound->SetFormat(token, channel_layout::kMono, 16, kFrames);
    SoundChannel& channel = *sound->GetChannel(0);
    std::lock_guard<PriorityRecursiveMutex> hold(cache.Mutex());
    for (SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) {
      auto* s = static_cast<std::int16_t*>(b->BeginWrite(token));
      for (std::int32_t i = 0; i < b->Frames(); ++i) s[i] = std::int16_t((b->Start() + i) % 1000 - 500);
      b->EndAccess(token, false);
      b->ComputeOverview(token);
    }
  }
  // Writes one sample into the sound's block `index`.
  void WriteSample(int index, std::int32_t frame, std::int16_t value) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    SampleBlock* block = sound->GetChannel(0)->FirstBlock();
    for (int i = 0; i < index; ++i) block = sound->GetChannel(0)->NextBlock(block);
    std::lock_guard<PriorityRecursiveMutex> hold(cache.Mutex());
    static_cast<std::int16_t*>(block->BeginWrite(token))[frame] = value;
    block->EndAccess(token, false);
    block->ComputeOverview(token);
  }
  std::vector<WaveColumn> Compute(WaveformPainter& painter) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    painter.Update(token, *sound, 0, nullptr);
    return painter.Columns();
  }

  SampleBlockCache cache;
  tarvik_test::Owned<Sound> sound;
};

TEST_F(WaveformPainterTest, Int24SamplesAtFineZoomAreReadAsThreeLittleEndianBytes) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sound->SetFormat(token, channel_layout::kMono, 24, 0);
    SoundChannel& channel = *sound->GetChannel(0);
    auto* block = new SampleBlock(0, 1024, kInt24);
    channel.InsertBlockBefore(block, nullptr);
    std::lock_guard<PriorityRecursiveMutex> hold(cache.Mutex());
    auto* bytes = static_cast<std::uint8_t*>(block->BeginWrite(token));
    // Frame 0: -2 (FE FF FF), frame 1: 0x123456, the rest 0.
    const std::uint8_t values[] = {0xFE, 0xFF, 0xFF, 0x56, 0x34, 0x12};
    std::memcpy(bytes, values, sizeof values);
    block->EndAccess(token, false);
  }
  WaveformPainter painter;
  painter.SetStandalone(0, 4, {0, 0, 2, 10});
  const std::vector<WaveColumn> columns = Compute(painter);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0], (WaveColumn{0x12345600, -2 * 256}));
  EXPECT_EQ(columns[1], (WaveColumn{0, 0}));
}

TEST_F(WaveformPainterTest, AStandaloneMappingWithoutFramesOrWidthIsSilence) {
  MakeRamp();
  struct Case {
    std::int64_t count;
    int width;
  };
  for (const Case c : {Case{0, 10}, Case{-5, 10}, Case{1000, 0}, Case{1000, -3}}) {
    WaveformPainter painter;
    painter.SetStandalone(0, c.count, {0, 0, c.width, 10});
    for (const WaveColumn& column : Compute(painter)) EXPECT_EQ(column, WaveColumn{}) << c.count;
    EXPECT_EQ(painter.Columns().size(), static_cast<std::size_t>(std::max(c.width, 0)));
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    EXPECT_EQ(painter.ColumnOfFrame(token, 500), 0) << c.count << " " << c.width;
  }
}

TEST_F(WaveformPainterTest, SamplesAt512FramesPerColumnPeakTablesAt513) {
  MakeRamp();
  WaveformPainter fine;
  fine.SetStandalone(0, 512 * 4, {0, 0, 4, 10});
  const std::vector<WaveColumn> samples = Compute(fine);
  // Frames 0..511 hold -500..11.
  EXPECT_EQ(samples[0], (WaveColumn{11 << 16, -500 * 65536}));
  WaveformPainter coarse;
  coarse.SetStandalone(0, 513 * 4, {0, 0, 4, 10});
  const std::vector<WaveColumn> peaks = Compute(coarse);
  // Whole slots: column 0 covers frames 0..512, rounded to slot 0 only.
  EXPECT_EQ(peaks[0], (WaveColumn{11 * 65536, -500 * 65536}));
  // Column 1 (frames 513..1025) takes slots 1 (512..1023): 12..499, -500..23.
  EXPECT_EQ(peaks[1], (WaveColumn{499 * 65536, -500 * 65536}));
}

// At 301 columns column 100 begins at frame 65318 in the first block and
// ends in the second: its slots are the first block's last two, and an edit
// of the second block alone leaves it so.
TEST_F(WaveformPainterTest, AColumnBeginningInAnUnchangedBlockKeepsItsSlotsWhenOnlyTheNextChanged) {
  MakeRamp();
  WriteSample(0, 65400, 32000);
  WaveformPainter painter;
  painter.SetStandalone(0, kFrames, {0, 0, 301, 10});
  Compute(painter);
  WriteSample(1, 100, -32000);
  const std::vector<WaveColumn> columns = Compute(painter);
  EXPECT_EQ(columns[100].maximum, 32000 * 65536);
  WaveformPainter fresh;
  fresh.SetStandalone(0, kFrames, {0, 0, 301, 10});
  EXPECT_EQ(columns, Compute(fresh));
}

TEST_F(WaveformPainterTest, AfterAnEditOfOneBlockOnlyItsColumnsAreComputed) {
  MakeRamp();
  WaveformPainter painter;
  painter.SetStandalone(0, kFrames, {0, 0, 300, 10});
  Compute(painter);
  EXPECT_EQ(painter.ComputedColumns(), 300);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    EXPECT_FALSE(painter.Update(token, *sound, 0, nullptr));
  }
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    SampleBlock* second = sound->GetChannel(0)->NextBlock(sound->GetChannel(0)->FirstBlock());
    std::lock_guard<PriorityRecursiveMutex> hold(cache.Mutex());
    auto* s = static_cast<std::int16_t*>(second->BeginWrite(token));
    s[100] = 32000;
    second->EndAccess(token, false);
    second->ComputeOverview(token);
  }
  const std::vector<WaveColumn> columns = Compute(painter);
  EXPECT_EQ(painter.ComputedColumns(), 100);
  EXPECT_EQ(columns[100].maximum, 32000 * 65536);
  // A change of the mapping computes them all again.
  painter.SetStandalone(0, kFrames / 2, {0, 0, 300, 10});
  Compute(painter);
  EXPECT_EQ(painter.ComputedColumns(), 300);
}

// A sample-based arrangement at the sound's rate, so that frames and
// arrangement positions are the same, shown over 100 columns.
class EnvelopeTest : public WaveformPainterTest {
 protected:
  EnvelopeTest() {
    MakeRamp();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    {
      // Full scale everywhere, so that the envelope is what is seen.
      SoundChannel& channel = *sound->GetChannel(0);
      std::lock_guard<PriorityRecursiveMutex> hold(cache.Mutex());
      for (SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) {
        auto* s = static_cast<std::int16_t*>(b->BeginWrite(token));
        for (std::int32_t i = 0; i < b->Frames(); ++i) s[i] = i % 2 == 0 ? 16384 : -16384;
        b->EndAccess(token, false);
      }
    }
    arrangement.reset(new Arrangement(token));
    arrangement->SetTickBased(token, false);
    arrangement->SetSampleRate(token, sound->GetSampleRate());
    arrangement->SetEndPosition(token, kFrames);
    track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    arrangement->RebuildTrackStructure(token);
    event = CreateEventOf<SoundEvent>();
    event->Init(0, kFrames, 0, sound.get(), track);
    event->sampleLength = kFrames;
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  ~EnvelopeTest() override { SignalQueue::DeliverPending(); }
  std::vector<WaveColumn> Draw(int width = 100) {
    WaveformPainter painter;
    return Draw(painter, width);
  }
  // With the painter's columns kept from its last use.
  std::vector<WaveColumn> Draw(WaveformPainter& painter, int width) {
    view.SetSize(width, 50);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    SignalQueue::DeliverPending();
    view.SetTimeRange(0, kFrames);
    SignalQueue::DeliverPending();
    mapping.SetView(&view);
    painter.SetMapping(&mapping);
    painter.SetRect({0, 0, view.TimeAreaWidth(), 50});
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    painter.Update(token, *sound, 0, event);
    return painter.Columns();
  }

  tarvik_test::Owned<Arrangement> arrangement;
  Track* track = nullptr;
  SoundEvent* event = nullptr;
  EditorView view{false};
  EditorWaveformMapping mapping;
};

TEST_F(EnvelopeTest, AFadeInOfHalfTheEventRisesLinearly) {
  event->fadeIn = kFrames / 2;
  const std::vector<WaveColumn> columns = Draw();
  const int width = static_cast<int>(columns.size());
  ASSERT_GT(width, 10);
  const int half = width / 2;
  EXPECT_EQ(columns[0].maximum, 0);
  EXPECT_NEAR(columns[std::size_t(half / 2)].maximum, (16384 << 16) / 2, (16384 << 16) / half + 1);
  EXPECT_EQ(columns[std::size_t(width - 1)].maximum, 16384 << 16);
  EXPECT_EQ(columns[std::size_t(width - 1)].minimum, -16384 * 65536);
}

TEST_F(EnvelopeTest, SixDecibelsOfGainDoubleTheValuesUpToFullScale) {
  event->gain = 600;
  const std::vector<WaveColumn> columns = Draw();
  ASSERT_FALSE(columns.empty());
  EXPECT_NEAR(columns[5].maximum, 2147483647.0 * 0.5 * 1.99526, 70000.0);
  event->gain = 1200;
  const std::vector<WaveColumn> louder = Draw();
  EXPECT_EQ(louder[5].maximum, 0x7FFFFFFF);
  EXPECT_EQ(louder[5].minimum, -0x7FFFFFFF - 1);
}

// At fewer than 512 frames a column the samples are read: the gain goes
// over the columns of the edited first and third blocks, not again over
// the kept ones of the second between them.
TEST_F(EnvelopeTest, TheGainIsNotAppliedAgainToColumnsKeptBetweenEditedBlocks) {
  event->gain = 600;
  WaveformPainter painter;
  const std::vector<WaveColumn> before = Draw(painter, 1000);
  ASSERT_GT(before.size(), 384u) << "sample columns";
  WriteSample(0, 10, 20000);
  WriteSample(2, 10, 20000);
  const std::vector<WaveColumn> after = Draw(painter, 1000);
  const std::size_t middle = after.size() / 2;
  EXPECT_EQ(after[middle], before[middle]);
  EXPECT_EQ(after, Draw(1000));
}

}  // namespace
