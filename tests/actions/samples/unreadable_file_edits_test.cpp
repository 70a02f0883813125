// Edits of a sound whose file cannot be read any more (the drive gone, the
// file renamed away): each refuses and says so, the sound shows as missing,
// and every block stays bound to the file, so that nothing the edit could
// not read becomes silence. Once the file is back, the sound reads as it
// did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "actions/samples/edit_waveform_action.h"
#include "actions/samples/sample_crop_segment_action.h"
#include "actions/samples/sample_delete_segment_action.h"
#include "actions/samples/sample_insert_blank_action.h"
#include "actions/samples/sample_paste_segment_action.h"
#include "actions/samples/sample_process_action.h"
#include "model/copying/object_clipboard.h"
#include "samples/cache_file.h"
#include "tests/actions/samples/sample_action_fixture.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

constexpr std::int64_t kUnreadableFrames = 2 * 65536 + 5000;  // three blocks per channel

class UnreadableFileTest : public SampleActionTest {
 protected:
  UnreadableFileTest() {
    MakeSound(channel_layout::kStereo, 4000);
    clipboard.CopySoundRange(token, *sound, 500, 1000, 0, nullptr);
    MakeSound(channel_layout::kStereo, kUnreadableFrames);
    original = ReadAll();
    sound.reset();
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    for (std::int64_t f = 0; f < kUnreadableFrames; ++f) {
      for (const Samples& channel : original) {
        const auto v = std::uint16_t(channel[std::size_t(f)]);
        out.put(char(v & 0xFF)).put(char(v >> 8));
      }
    }
  }

  // The sound lets go of the file before its folder goes.
  ~UnreadableFileTest() override { sound.reset(); }

  // A fresh stereo sound whose blocks are all bound to the file, none read.
  void BindSound() {
    sound.reset(new Sound(token));
    sound->SetFormat(token, channel_layout::kStereo, 16, kUnreadableFrames);
    CacheFile* file = cache.AddSoundFile(path, 0, 2, 2, false, false);
    for (std::int32_t c = 0; c < 2; ++c) {
      SoundChannel& channel = *sound->GetChannel(c);
      for (SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b))
        b->AttachToFile(token, file, c);
    }
  }
  void TakeFileAway() {
    cache.CloseSoundFile(token, path);
    std::filesystem::rename(std::filesystem::path(path), std::filesystem::path(path + L".away"));
  }
  void BringFileBack() { std::filesystem::rename(std::filesystem::path(path + L".away"), std::filesystem::path(path)); }
  // Lets go of the samples read so far: they came from the file and are
  // still bound to it.
  void DropReadSamples() {
    SampleCacheLock hold(cache.Mutex());
    for (SoundChannel* channel : sound->Channels()) {
      for (SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b)) {
        if (b->Residence() == BlockResidence::Resident && b->IsSaved()) cache.SpillBlock(token, *b);
      }
    }
  }

  void ExpectEveryBlockBoundAsBefore() {
    for (const SoundChannel* channel : sound->Channels()) {
      std::int64_t next = 0;
      for (const SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b)) {
        ASSERT_NE(b->File(), nullptr) << b->Start();
        EXPECT_FALSE(b->File()->spill);
        EXPECT_EQ(b->Start(), next);
        EXPECT_EQ(b->Frames(), std::min<std::int64_t>(65536, kUnreadableFrames - next));
        next = b->End();
      }
      EXPECT_EQ(next, kUnreadableFrames);
    }
  }

 public:
  TempFolder folder;
  std::wstring path = folder.Path(L"take.raw");
  ObjectClipboard clipboard;
  std::vector<Samples> original;
};

TEST_F(UnreadableFileTest, EditsRefuseAndLeaveEveryBlockBound) {
  using Edit = std::function<bool(UnreadableFileTest&)>;
  struct Case {
    const char* name;
    Edit edit;
    std::int32_t kept = 0;  // actions the history keeps
  };
  const auto push = [](UnreadableFileTest& t, std::unique_ptr<UndoItem> action) {
    return t.sound->PerformAction(t.token, std::move(action));
  };
  const auto process = [push](auto make, std::int64_t first, std::int64_t count) {
    return [=](UnreadableFileTest& t) { return push(t, make(t.token, *t.sound, first, count)); };
  };
  const Case cases[] = {
      {"delete", [push](UnreadableFileTest& t) {
         return push(t, std::make_unique<SampleDeleteSegmentAction>(t.token, *t.sound, 70000, 10000));
       }},
      {"cut", [](UnreadableFileTest& t) { return CutSoundSegment(t.token, t.clipboard, *t.sound, 70000, 10000); }},
      {"crop", [push](UnreadableFileTest& t) {
         return push(t, std::make_unique<SampleCropSegmentAction>(t.token, *t.sound, 70000, 10000));
       }},
      {"insert blank", [push](UnreadableFileTest& t) {
         return push(t, std::make_unique<SampleInsertBlankAction>(t.token, *t.sound, 1000, 500));
       }},
      {"paste", [push](UnreadableFileTest& t) {
         return push(t, std::make_unique<SamplePasteSegmentAction>(t.token, t.clipboard, *t.sound, 70000, 0));
       }},
      {"silence", process(&SampleProcessAction::MakeSilence, 1000, 500)},
      {"normalize", process(&SampleProcessAction::MakeNormalize, 1000, 500)},
      {"fade-in", process(&SampleProcessAction::MakeFadeIn, 1000, 500)},
      {"reverse", process(&SampleProcessAction::MakeReverse, 1000, 500)},
      {"invert phase", process(&SampleProcessAction::MakeInvertPhase, 1000, 500)},
      {"rotate channels", process(&SampleProcessAction::MakeRotateChannels, 1000, 500)},
      {"pencil",
       [push](UnreadableFileTest& t) {
         push(t, std::make_unique<EditWaveformAction>(*t.sound->GetChannel(0)));
         auto* stroke = static_cast<EditWaveformAction*>(t.sound->History().Last());
         return stroke->DrawLine(t.token, *t.sound, 100, 1 << 20, 200, 1 << 24);
       },
       1},
      {"fewer bits", [](UnreadableFileTest& t) {
         return t.sound->SetFormat(t.token, channel_layout::kStereo, 8, kUnreadableFrames);
       }},
      {"shorter", [](UnreadableFileTest& t) {
         return t.sound->SetFormat(t.token, channel_layout::kStereo, 16, 70000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BindSound();
    TakeFileAway();
    EXPECT_FALSE(c.edit(*this));
    EXPECT_TRUE(sound->IsMissing());
    EXPECT_EQ(sound->History().Count(), c.kept);
    EXPECT_EQ(sound->GetLength(), kUnreadableFrames);
    ExpectEveryBlockBoundAsBefore();
    BringFileBack();
    EXPECT_EQ(ReadAll(), original);
    sound.reset();
  }
}

// An action built while the file could be read and performed after it went
// refuses; a step that needs nothing of the file still runs.
TEST_F(UnreadableFileTest, StepsRefuseOnlyWhenTheyNeedTheFile) {
  BindSound();
  auto built = std::make_unique<SampleDeleteSegmentAction>(token, *sound, 70000, 10000);
  DropReadSamples();
  TakeFileAway();
  EXPECT_FALSE(sound->PerformAction(token, std::move(built)));
  EXPECT_TRUE(sound->IsMissing());
  EXPECT_EQ(sound->History().Count(), 0);
  ExpectEveryBlockBoundAsBefore();

  BringFileBack();
  ASSERT_TRUE(sound->PerformAction(token, SampleProcessAction::MakeSilence(token, *sound, 0, 1000)));
  DropReadSamples();
  TakeFileAway();
  // The silenced frames change places with the ones the action keeps; the
  // blocks of the file after them stay where they are.
  EXPECT_TRUE(sound->History().Undo());
  EXPECT_TRUE(sound->History().Redo());
  BringFileBack();
  std::vector<Samples> silenced = original;
  for (Samples& s : silenced) std::fill(s.begin(), s.begin() + 1000, std::int16_t(0));
  EXPECT_EQ(ReadAll(), silenced);
}

}  // namespace
