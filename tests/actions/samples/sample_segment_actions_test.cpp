// Delete, cut, paste, insert, insert blank and crop of a sound's samples,
// each undone and redone; the blocks an edit creates are counted to show
// that undo and redo move blocks instead of copying samples.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "actions/samples/sample_crop_segment_action.h"
#include "actions/samples/sample_delete_segment_action.h"
#include "actions/samples/sample_insert_blank_action.h"
#include "actions/samples/sample_paste_segment_action.h"
#include "model/copying/object_clipboard.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "tests/actions/samples/sample_action_fixture.h"

using namespace tarvik_test;

namespace {

// Runs the segment edits on patterned sounds and compares the result with a plain vector model of
// the same edit. Expected samples are built from a copy read before the edit; then the action is
// performed, undone and redone through the sound's history, with samples, length and often a
// marker checked along the way. Block sets taken between the later steps show whether a step
// created blocks or only moved them. The length here leaves a short third block of 5000 frames, so
// that ranges can end inside a block, cross a block edge or run past the end.
constexpr std::int64_t kFrames = 2 * 65536 + 5000;  // three blocks per channel

// Samples of every channel with [at, at + count) taken out.
std::vector<Samples> Without(std::vector<Samples> all, std::int64_t at, std::int64_t count) {
  // The end is capped at the channel's size, so the count may reach past it; the start may not.
  for (Samples& s : all) s.erase(s.begin() + at, s.begin() + std::min<std::int64_t>(at + count, std::int64_t(s.size())));
  return all;
}
// Samples of every channel with `inserted` (per channel) put in at `at`.
std::vector<Samples> With(std::vector<Samples> all, std::int64_t at, const std::vector<Samples>& inserted) {
  // Needs an entry in the inserted list for each channel of the sound.
  for (std::size_t c = 0; c < all.size(); ++c) all[c].insert(all[c].begin() + at, inserted[c].begin(), inserted[c].end());
  return all;
}

class SampleSegmentTest : public SampleActionTest {
 protected:
  // Puts a zero-length marker into the sound through an edit scope and hands back the pointer, so
  // that a test can watch how a sample edit shifts its position.
  MarkerEvent* AddMarker(std::int64_t position) {
    auto* e = CreateEventOf<MarkerEvent>();
    e->position = position;
    e->length = 0;
    EventEditScope scope(token, *sound);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
    return e;
  }

 public:
  // Public because the lambdas in the case tables reach it through a reference to this class from
  // inside a derived test class, where protected members would not be accessible.
  ObjectClipboard clipboard;
};

// The case's lambda builds the action only after the original samples have been read, and a paste
// or insert case fills the clipboard there from the same sound.
TEST_F(SampleSegmentTest, EditsUndoAndRedoByMovingBlocks) {
  using Make = std::function<std::unique_ptr<SampleDataAction>(SampleSegmentTest&)>;
  using Expect = std::function<std::vector<Samples>(const std::vector<Samples>&)>;
  struct Case {
    const char* name;
    Make make;
    Expect after;
    std::int64_t markerAfter;     // the marker placed at 100000
    std::size_t blocksOnRedo;     // blocks a second redo makes
    std::size_t blocksOnUndo;     // blocks a second undo makes
  };
  // Block counts cover both channels, so 2 means one block per channel; deleting 1000..70999
  // touches two blocks per channel, hence 4. Nonzero counts appear only where a step lengthens the
  // sound: undoing a delete, redoing an insert or redoing a paste past the end. The marker moves
  // by the frames removed or inserted before it, for example 100000 - 70000 = 30000, while a paste
  // overwrites and leaves it in place.
  const Case cases[] = {
      {"delete inside",
       [](SampleSegmentTest& t) { return std::make_unique<SampleDeleteSegmentAction>(t.token, *t.sound, 70000, 10000); },
       [](const std::vector<Samples>& s) { return Without(s, 70000, 10000); }, 90000, 0, 2},
      {"delete to the end",
       [](SampleSegmentTest& t) {
         return std::make_unique<SampleDeleteSegmentAction>(t.token, *t.sound, kFrames - 3000, 3000);
       },
       [](const std::vector<Samples>& s) { return Without(s, kFrames - 3000, 3000); }, 100000, 0, 2},
      {"delete past the end",
       [](SampleSegmentTest& t) {
         // Asks for 2000 frames more than there are; the outcome must equal deleting the last
         // 3000.
         return std::make_unique<SampleDeleteSegmentAction>(t.token, *t.sound, kFrames - 3000, 5000);
       },
       [](const std::vector<Samples>& s) { return Without(s, kFrames - 3000, 3000); }, 100000, 0, 2},
      {"delete over two blocks",
       [](SampleSegmentTest& t) { return std::make_unique<SampleDeleteSegmentAction>(t.token, *t.sound, 1000, 70000); },
       [](const std::vector<Samples>& s) { return Without(s, 1000, 70000); }, 30000, 0, 4},
      {"insert blank",
       [](SampleSegmentTest& t) { return std::make_unique<SampleInsertBlankAction>(t.token, *t.sound, 70000, 5000); },
       [](const std::vector<Samples>& s) { return With(s, 70000, {Samples(5000), Samples(5000)}); }, 105000, 2, 0},
      {"paste over a block edge",
       [](SampleSegmentTest& t) {
         // Frames 1000..3999 go to 64000..66999, across the block edge at 65536.
         t.clipboard.CopySoundRange(t.token, *t.sound, 1000, 3000, 0, nullptr);
         return std::make_unique<SamplePasteSegmentAction>(t.token, t.clipboard, *t.sound, 64000, 0);
       },
       [](const std::vector<Samples>& s) {
         std::vector<Samples> out = s;
         for (std::size_t c = 0; c < s.size(); ++c)
           std::copy(s[c].begin() + 1000, s[c].begin() + 4000, out[c].begin() + 64000);
         return out;
       },
       100000, 0, 0},
      {"paste past the end",
       [](SampleSegmentTest& t) {
         t.clipboard.CopySoundRange(t.token, *t.sound, 0, 3000, 0, nullptr);
         return std::make_unique<SamplePasteSegmentAction>(t.token, t.clipboard, *t.sound, kFrames - 1000, 0);
       },
       [](const std::vector<Samples>& s) {
         // The paste overwrites the last 1000 frames and adds 2000 more, modelled as taking 1000
         // out and putting 3000 in.
         std::vector<Samples> out = Without(s, kFrames - 1000, 1000);
         return With(out, kFrames - 1000, Slice(s, 0, 3000));
       },
       100000, 2, 0},  // the redo lengthens the channels with blank blocks
      {"insert segment",
       [](SampleSegmentTest& t) {
         t.clipboard.CopySoundRange(t.token, *t.sound, 1000, 3000, 0, nullptr);
         return std::make_unique<SampleInsertSegmentAction>(t.token, t.clipboard, *t.sound, 64000, 0);
       },
       [](const std::vector<Samples>& s) { return With(s, 64000, Slice(s, 1000, 3000)); }, 103000, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSound(channel_layout::kStereo, kFrames);
    MarkerEvent* marker = AddMarker(100000);
    const std::vector<Samples> original = ReadAll();
    const std::vector<Samples> expected = c.after(original);
    SampleDataAction* action = Perform(c.make(*this));
    EXPECT_EQ(ReadAll(), expected);
    EXPECT_EQ(sound->GetLength(), std::int64_t(expected[0].size()));
    EXPECT_EQ(marker->position, c.markerAfter);
    Undo();
    EXPECT_EQ(ReadAll(), original);
    EXPECT_EQ(sound->GetLength(), kFrames);
    EXPECT_EQ(marker->position, 100000);

    // Counting starts only now, after one full round, because performing the action the first time
    // may split blocks. The action's saved channels are in the set, so a block handed from the
    // sound to the action or back is not counted.
    const auto undone = Blocks(action);
    Redo();
    EXPECT_EQ(ReadAll(), expected);
    EXPECT_EQ(NewBlocks(undone, action), c.blocksOnRedo);
    const auto redone = Blocks(action);
    Undo();
    EXPECT_EQ(ReadAll(), original);
    EXPECT_EQ(sound->GetLength(), kFrames);
    EXPECT_EQ(NewBlocks(redone, action), c.blocksOnUndo);
    sound.reset();
  }
}

TEST_F(SampleSegmentTest, InsertedBlankHoldsNoSampleMemory) {
  MakeSound(channel_layout::kStereo, kFrames);
  Perform(std::make_unique<SampleInsertBlankAction>(token, *sound, 70000, 100000));
  for (const SoundChannel* channel : sound->Channels()) {
    EXPECT_EQ(channel->Length(), kFrames + 100000);
    // Starts at the block holding frame 70000, which must be Empty too: the insert has to split
    // the old block there instead of keeping samples and blank frames in one block.
    for (const SampleBlock* b = channel->FindBlock(70000); b != nullptr && b->Start() < 170000; b = channel->NextBlock(b))
      EXPECT_EQ(b->Residence(), BlockResidence::Empty) << b->Start();
  }
}

TEST_F(SampleSegmentTest, PasteMatchesClipChannelsBySpeaker) {
  // The top byte holds the channel count and the low bits mark the speakers: 0x3F has six bits set
  // for six channels.
  constexpr ChannelLayout kCentre = (1u << 24) | 0x4;
  constexpr ChannelLayout kFiveOne = (6u << 24) | 0x3F;
  struct Case {
    const char* name;
    ChannelLayout from, to;
    std::vector<int> sourceOf;  // per target channel: the clip channel, -1 for silence
  };
  const Case cases[] = {
      {"mono into mono whatever the speaker", kCentre, channel_layout::kMono, {0}},
      {"stereo into 5.1", channel_layout::kStereo, kFiveOne, {0, 1, -1, -1, -1, -1}},
      {"5.1 into stereo", kFiveOne, channel_layout::kStereo, {0, 1}},
      {"mono into stereo has no match", kCentre, channel_layout::kStereo, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clip is taken from one sound, which is then replaced by the target, so the clipboard has
    // to keep its samples beyond the source's life. The pattern differs by 1000 between channels,
    // so a clip channel landing in the wrong place shows up.
    MakeSound(c.from, 4000);
    clipboard.CopySoundRange(token, *sound, 500, 1000, 0, nullptr);
    const std::vector<Samples> clip = Slice(ReadAll(), 500, 1000);
    MakeSound(c.to, 4000);
    const std::vector<Samples> original = ReadAll();
    // A target channel without a matching speaker gets silence over the range instead of keeping
    // its old samples.
    Perform(std::make_unique<SamplePasteSegmentAction>(token, clipboard, *sound, 2000, 0));
    const std::vector<Samples> pasted = Slice(ReadAll(), 2000, 1000);
    for (std::size_t ch = 0; ch < c.sourceOf.size(); ++ch)
      EXPECT_EQ(pasted[ch], c.sourceOf[ch] < 0 ? Samples(1000) : clip[std::size_t(c.sourceOf[ch])]) << ch;
    Undo();
    EXPECT_EQ(ReadAll(), original);
    sound.reset();
  }
}

TEST_F(SampleSegmentTest, CropKeepsTheRange) {
  struct Case {
    const char* name;
    std::int64_t first, count;
    // Whether the action holds a part for the frames before and after the range; with nothing to
    // remove on a side, that part is null.
    bool head, tail;
  };
  const Case cases[] = {
      {"both sides", 70000, 10000, true, true},
      {"from the first frame", 0, 10000, false, true},
      {"to the end", kFrames - 10000, 10000, true, false},
      {"the whole sound", 0, kFrames, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSound(channel_layout::kStereo, kFrames);
    // Five frames into the kept range, so removing the head must bring it to 5: 70005 - 70000.
    // With a range from frame 0 it doesn't move.
    MarkerEvent* marker = AddMarker(c.first + 5);
    const std::vector<Samples> original = ReadAll();
    auto* crop = Perform(std::make_unique<SampleCropSegmentAction>(token, *sound, c.first, c.count));
    EXPECT_EQ(crop->GetName(), L"Crop segment");
    EXPECT_EQ(crop->Head() != nullptr, c.head);
    EXPECT_EQ(crop->Tail() != nullptr, c.tail);
    EXPECT_EQ(ReadAll(), Slice(original, c.first, c.count));
    EXPECT_EQ(sound->GetLength(), c.count);
    EXPECT_EQ(marker->position, 5);
    Undo();
    EXPECT_EQ(ReadAll(), original);
    EXPECT_EQ(marker->position, c.first + 5);
    Redo();
    EXPECT_EQ(ReadAll(), Slice(original, c.first, c.count));
    sound.reset();
  }
}

TEST_F(SampleSegmentTest, CutCopiesToTheClipboardAndRemoves) {
  MakeSound(channel_layout::kStereo, kFrames);
  const std::vector<Samples> original = ReadAll();
  CutSoundSegment(token, clipboard, *sound, 70000, 10000);
  // Copying to the clipboard adds no step of its own, so a single undo restores the sound.
  EXPECT_EQ(sound->History().Count(), 1);
  EXPECT_EQ(sound->History().First()->GetName(), L"Cut segment");
  // The cut must not leave its progress record attached to the sound.
  EXPECT_EQ(sound->currentProgress, nullptr);
  EXPECT_EQ(ReadAll(), Without(original, 70000, 10000));
  // An assertion that stops the test, since the next check indexes the second channel.
  ASSERT_EQ(clipboard.SoundData().size(), 2u);
  EXPECT_EQ(ReadSamples16(token, cache, *clipboard.SoundData()[1]), Slice(original, 70000, 10000)[1]);
  Undo();
  EXPECT_EQ(ReadAll(), original);
}

}  // namespace
