/*
 * Checks Sound objects: their sample format and channels, their length, copying, file names,
 * creation through the factory and the flag that says they need saving. The fixture supplies new
 * sounds and one block cache, through which Fill() and Read() move 16-bit samples in and out of a
 * channel. Some signals are counted only after SignalQueue::DeliverPending() has run. Bit depth,
 * device depth and file format for new sounds are global settings, so the tests that change them
 * set them again at the end.
 */
#include "model/sounds/sound.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/files/path_utils.h"
#include "core/signals/signal_queue.h"
#include "core/text/utf8.h"
#include "engine/kernels/sample_format.h"
#include "model/objects/object_factory.h"
#include "model/objects/folder.h"
#include "model/sounds/sound_settings.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "tests/support/channel_samples.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

class SoundTest : public ModelTest {
 protected:
  Owned<Sound> NewSound() { return Owned<Sound>(new Sound(token)); }

  void Fill(SoundChannel& channel, const std::vector<std::int16_t>& values) {
    WriteSamples16(token, cache, channel, values);
  }
  std::vector<std::int16_t> Read(SoundChannel& channel) { return ReadSamples16(token, cache, channel); }

  SampleBlockCache cache;
};

TEST_F(SoundTest, NewSoundsAreStereoSampleBasedWithTheSettingsDepth) {
  struct Case {
    std::int32_t setting, device, bits;
  };
  // A setting other than 0 wins over the device, so 24 stays 24 and -32 stays -32 even with a
  // 16-bit device. With setting 0 the device depth is used, and 16 when that is 0 too.
  for (const Case& c : {Case{24, 0, 24}, Case{-32, 16, -32}, Case{0, 32, 32}, Case{0, 0, 16}}) {
    SetNewSoundBitDepth(c.setting);
    SetAudioInterfaceBitDepth(c.device);
    auto sound = NewSound();
    EXPECT_EQ(sound->GetBits(), c.bits) << c.setting << " " << c.device;
    EXPECT_EQ(sound->GetLayout(), channel_layout::kStereo);
    EXPECT_EQ(sound->GetChannelCount(), 2);
    EXPECT_EQ(sound->GetType(), ObjectType::Sound);
    EXPECT_EQ(sound->GetKind(), SequenceKind::Sound);
    EXPECT_FALSE(sound->IsTickBased());
    EXPECT_FALSE(sound->IsContentDirty());
  }
  // These values outlast the test, so they go back to 0 for the tests that run later in the same
  // process.
  SetNewSoundBitDepth(0);
  SetAudioInterfaceBitDepth(0);
}

TEST_F(SoundTest, SetFormatNormalisesBits) {
  struct Case {
    std::int32_t given, bits, format;
  };
  // Positive depths are held between 8 and 32, so 0 gives 8 and 40 gives 32, and are stored in the
  // next format that holds them: 12 in 16-bit, 17 and 20 in 32-bit integers. Negative depths mean
  // floating point: -5 becomes -32, and anything below -32, such as -33, becomes -64.
  const Case cases[] = {{12, 12, kInt16}, {0, 8, kInt8},     {-5, -32, kFloat32}, {-33, -64, kFloat64},
                        {40, 32, kInt32}, {20, 20, kInt32}, {-64, -64, kFloat64}, {17, 17, kInt32}};
  auto sound = NewSound();
  for (const Case& c : cases) {
    sound->SetFormat(token, channel_layout::kMono, c.given, 10);
    EXPECT_EQ(sound->GetBits(), c.bits) << c.given;
    EXPECT_EQ(sound->GetSampleFormat(), c.format) << c.given;
    EXPECT_EQ(sound->GetChannel(0)->Format(), c.format) << c.given;
  }
}

TEST_F(SoundTest, ChannelsFollowTheSpeakersOfTheLayout) {
  auto sound = NewSound();
  sound->SetFormat(token, channel_layout::kStereo, 16, 100);
  // The pointer is kept through all the format changes below, so the comparisons show that the
  // same channel object is reused and not merely an equal one.
  SoundChannel* left = sound->GetChannel(0);
  Fill(*left, std::vector<std::int16_t>(100, 7));
  sound->SetFormat(token, channel_layout::kMono, 16, 100);
  ASSERT_EQ(sound->GetChannelCount(), 1);
  EXPECT_EQ(sound->GetChannel(0), left) << "mono keeps the left channel";
  // Reusing the channel must also keep its content, since the length and sample format are the
  // same in both layouts.
  EXPECT_EQ(Read(*left), std::vector<std::int16_t>(100, 7));
  EXPECT_TRUE(left->IsSelected());

  sound->SetFormat(token, channel_layout::kStereo, 16, 100);
  ASSERT_EQ(sound->GetChannelCount(), 2);
  EXPECT_EQ(sound->GetChannel(0), left) << "the mono channel becomes the left one";
  EXPECT_EQ(sound->GetChannel(0)->Speaker(), 1u);
  EXPECT_EQ(sound->GetChannel(1)->Speaker(), 2u);

  // The top byte holds 6, the number of channels. The bits 0x10 and 0x20 give channels 0 and 1
  // their speakers, and the other four get speaker 0.
  sound->SetFormat(token, 0x6000000 | 0x30, 16, 100);  // back pair and four without speakers
  ASSERT_EQ(sound->GetChannelCount(), 6);
  EXPECT_EQ(sound->GetChannel(0)->Speaker(), 0x10u);
  EXPECT_EQ(sound->GetChannel(1)->Speaker(), 0x20u);
  EXPECT_EQ(sound->GetChannel(0), left) << "a set-aside channel is reused before new ones are made";
  EXPECT_EQ(sound->GetChannel(5)->Speaker(), 0u);
  // A channel without a speaker is named by its number counted from one, so index 5 is called "6".
  EXPECT_EQ(sound->GetChannel(5)->Name(), L"6");
  for (std::int32_t c = 0; c < 6; ++c) EXPECT_EQ(sound->GetChannel(c)->Length(), 100);
}

TEST_F(SoundTest, LengthFollowsTheChannels) {
  auto sound = NewSound();
  SignalProbe lengthChanged(sound->LengthChanged);
  SignalProbe dataChanged(sound->DataChanged);
  sound->SetFormat(token, channel_layout::kStereo, 16, 70000);
  // Has to come before the counts are read, so that signals still waiting in the queue are
  // included.
  SignalQueue::DeliverPending();
  EXPECT_EQ(sound->GetLength(), 70000);
  EXPECT_EQ(sound->GetEndPosition(), 70000);
  EXPECT_EQ(lengthChanged.count, 1);
  EXPECT_EQ(dataChanged.count, 2) << "one for each channel";
  EXPECT_EQ(sound->GetChangedFirst(), 0);
  EXPECT_EQ(sound->GetChangedLast(), 70000);

  sound->SetFormat(token, channel_layout::kStereo, 16, 1000);
  EXPECT_EQ(sound->GetLength(), 1000);
  EXPECT_EQ(sound->GetEndPosition(), 1000) << "an end at the old length follows it down";
  // The channel had 70000 samples before, so shrinking must also give up the blocks behind the new
  // end; 1000 samples fit in one.
  EXPECT_EQ(sound->GetChannel(1)->BlockCount(), 1);
  sound->SetEndPosition(token, 10);
  EXPECT_EQ(sound->GetEndPosition(), 1000) << "never below the length";
  sound->ResizeChannels(token, 500);
  EXPECT_EQ(sound->GetLength(), 1000) << "resizing never shortens";
  // Taken between the two resizes, so that the difference found below comes from the one that
  // really lengthens the sound.
  const std::int32_t stamp = sound->GetDataStamp();
  sound->ResizeChannels(token, 2000);
  EXPECT_EQ(sound->GetLength(), 2000);
  EXPECT_NE(sound->GetDataStamp(), stamp);
  // The lowest bit is set, so a stamp taken after a change can't be 0.
  EXPECT_EQ(sound->GetDataStamp() & 1, 1);
}

TEST_F(SoundTest, RateZeroNeverDivides) {
  auto sound = NewSound();
  // Zero is replaced by some positive rate, because the conversions between time and samples need
  // a rate to work with.
  sound->SetSampleRate(token, 0);
  EXPECT_GT(sound->GetSampleRate(), 0);
  sound->SetSampleRate(token, 48000);
  // One second at 48000 Hz is 48000 samples, and 24000 samples are half a second, 500000 us.
  EXPECT_EQ(sound->FromMicroseconds(token, 1000000), 48000);
  EXPECT_EQ(sound->ToMicroseconds(token, 24000), 500000);
}

TEST_F(SoundTest, CopiesARangeOfTheSamples) {
  auto source = NewSound();
  source->SetFormat(token, channel_layout::kMono, 16, 30);
  std::vector<std::int16_t> values(30);
  // Each value tells its own index, so a copy that starts at the wrong place shows up: samples 10
  // to 14 must read 1000 to 1400.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int16_t(i * 100);
  Fill(*source->GetChannel(0), values);
  source->SetFilePath(token, L"/x/Take.wav");
  Owned<Sound> copy(new Sound(token, *source, 10, 5, nullptr));
  EXPECT_EQ(copy->GetLength(), 5);
  EXPECT_EQ(copy->GetFilePath(), L"/x/Take.wav");
  EXPECT_EQ(copy->GetLayout(), channel_layout::kMono);
  EXPECT_EQ(Read(*copy->GetChannel(0)), std::vector<std::int16_t>(values.begin() + 10, values.begin() + 15));
  // Starting at 25 in a sound of 30 samples leaves 5.
  Owned<Sound> rest(new Sound(token, *source, 25, -1, nullptr));
  EXPECT_EQ(rest->GetLength(), 5) << "a negative length runs to the end";
}

TEST_F(SoundTest, FilePathNamesTheSound) {
  auto sound = NewSound();
  SignalProbe changed(sound->Changed);
  sound->SetFilePath(token, L"/music/Vox Take.WAV");
  SignalQueue::DeliverPending();
  EXPECT_EQ(sound->GetName(), L"Vox Take");
  EXPECT_TRUE(sound->IsContentDirty());
  // The count is remembered instead of being compared with a fixed number, so the test doesn't
  // depend on how many signals the first path change emits.
  const int seen = changed.count;
  sound->SetFilePath(token, L"/music/Vox Take.WAV");
  SignalQueue::DeliverPending();
  EXPECT_EQ(changed.count, seen) << "the same path does nothing";
}

TEST_F(SoundTest, SoundFileNameRules) {
  struct Case {
    const wchar_t* path;
    int kind;
    bool sound;
    const wchar_t* stripped;
  };
  // Kind 0 is returned both for .wav and for names that are no sound file, so the kind alone can't
  // tell them apart and IsSoundFileName() has to be asked. Case is ignored, and only the last
  // extension is stripped: "x.wav.aif" becomes "x.wav".
  const Case cases[] = {{L"a.wav", 0, true, L"a"},     {L"a.AIF", 1, true, L"a"},   {L"a.aiff", 2, true, L"a"},
                        {L"a.Aiff", 2, true, L"a"},    {L"a.mp3", 0, false, L"a.mp3"}, {L"wav", 0, false, L"wav"},
                        {L"x.wav.aif", 1, true, L"x.wav"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SoundFileKind(c.path), c.kind) << c.path;
    EXPECT_EQ(IsSoundFileName(c.path), c.sound) << c.path;
    std::wstring name = c.path;
    StripSoundExtension(name);
    EXPECT_EQ(name, c.stripped);
  }
}

TEST_F(SoundTest, MakeFileNameNumbersTakenNamesAndKeepsInsideTheFolder) {
  TempFolder folder;
  auto sound = NewSound();
  sound->SetName(token, L"Vox.wav");
  SetNewSoundFileFormat(L"wav");
  // The name already ends in ".wav", which must not be doubled.
  EXPECT_EQ(sound->MakeFileName(L"", false), L"Vox.wav");
  WriteFileBytes(folder.Path(L"Vox.wav"), "x");
  WriteFileBytes(folder.Path(L"Vox_0001.wav"), "x");
  // Both "Vox.wav" and "Vox_0001.wav" are taken, so the search goes on to the first free number,
  // 2, written with four digits.
  EXPECT_EQ(sound->MakeFileName(folder.Path(L""), false), JoinPath(folder.Path(L""), L"Vox_0002.wav"));

  SetNewSoundFileFormat(L"aiff");
  sound->SetName(token, L"a/b:c?");
  EXPECT_EQ(sound->MakeFileName(L"", false), L"abc.aiff");
  sound->SetName(token, L"...");
  // Nothing usable is left of a name made of dots, so a default name takes its place.
  EXPECT_EQ(sound->MakeFileName(L"", false), L"Sound.aiff");
  // Names that Windows would open as a device, with any extension.
  for (const auto& [name, file] : {std::pair{L"CON", L"CON_.aiff"}, std::pair{L"lpt1.take 2.wav", L"lpt1_.take 2.aiff"},
                                   std::pair{L"nul", L"nul_.aiff"}, std::pair{L"Com9 ", L"Com9_.aiff"}}) {
    // The underscore goes in front of the first dot, since the device name is the part before it:
    // "lpt1.take 2" becomes "lpt1_.take 2". The space at the end of "Com9 " is dropped first.
    sound->SetName(token, name);
    EXPECT_EQ(sound->MakeFileName(L"", false), file) << ToUtf8(name);
  }

  Owned<Folder> outer(new Folder());
  outer->SetName(token, L"Drums");
  auto* inner = new Folder();
  inner->SetName(token, L"..");
  inner->AttachChild(token, *outer, nullptr);
  Sound* nested = new Sound(token);
  nested->SetName(token, L"Kick");
  nested->AttachChild(token, *inner, nullptr);
  EXPECT_EQ(nested->MakeFileName(L"C:\\p", true), L"C:\\p\\Drums\\Kick.aiff")
      << "a folder named \"..\" gives no level above the project folder";
  // Folder names follow the same device rule as file names, so "aux.old" turns into "aux_.old"
  // inside the path.
  outer->SetName(token, L"aux.old");
  EXPECT_EQ(nested->MakeFileName(L"C:\\p", true), L"C:\\p\\aux_.old\\Kick.aiff");
  SetNewSoundFileFormat(L"wav");
}

TEST_F(SoundTest, SoundsGoThroughTheFactory) {
  // The factory hands over ownership through release(), and the Owned handle takes it from there.
  Owned<DatabaseObject> made(ObjectFactory::Create(token, int(ObjectType::Sound)).release());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetName(), L"New sound");
  Owned<DatabaseObject> copy(ObjectFactory::Copy(token, made.get()).release());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetType(), ObjectType::Sound);
  EXPECT_EQ(static_cast<Sound&>(*copy).GetChannelCount(), 2);
}

}  // namespace

namespace {

// A step that changes nothing but can always be undone and redone.
class NoteStep final : public UndoItem {
 public:
  bool Redo(Sequence& /*owner*/) override { return true; }
  bool Undo(Sequence& /*owner*/) override { return true; }
};

// An undo or redo changes the samples as much as the step did, so a saved
// sound has to be saved again after either.
TEST_F(SoundTest, UndoAndRedoLeaveTheSoundToBeSaved) {
  Owned<Sound> sound = NewSound();
  ASSERT_FALSE(sound->IsContentDirty());
  ASSERT_TRUE(sound->History().Push(std::make_unique<NoteStep>()));
  // Pushing the step leaves the flag clear, so the flag seen after the undo was set by the undo
  // itself.
  ASSERT_FALSE(sound->IsContentDirty());
  ASSERT_TRUE(sound->History().Undo());
  EXPECT_TRUE(sound->IsContentDirty());
  Owned<Sound> other = NewSound();
  ASSERT_TRUE(other->History().Push(std::make_unique<NoteStep>()));
  ASSERT_TRUE(other->History().Undo());
  ASSERT_TRUE(other->History().Redo());
  EXPECT_TRUE(other->IsContentDirty());
}

}  // namespace
