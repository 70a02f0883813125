// Beat Slice on the virtual display over a selected sound event of clicks:
// OK slices it at the clicks; with Preview on a changed sensitivity slices
// again from the unsliced event, so one action stays; with no sound event
// selected OK performs nothing; the dialog looks as its reference.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dialogs/edit/beat_slice_dialog.h"
#include "gui/knobs/knob_image_cache.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"
#include "tests/support/channel_samples.h"

using namespace tarvik_test;

namespace beat_slice_dialog_test {

using BS = BeatSliceDialog;

constexpr std::int32_t kRate = 44100;
constexpr std::int64_t kFrames = 2 * kRate;
// Four short 1 kHz bursts, the first at a quarter second, then every half.
constexpr std::int64_t kFirstClick = kRate / 4;
constexpr std::int64_t kClickStep = kRate / 2;

// Outlives the project, which frees the sound's blocks through it.
struct CacheFirst {
  SampleBlockCache cache;
};

class BeatSliceDialogTest : protected CacheFirst, public PropertyDialogTest {
 protected:
  BeatSliceDialogTest() {
    BS::Values() = BeatSliceValues{};
    BS::PreviewOn() = false;
    BS::LastPosition().Forget();
    arrangement->SetSampleRate(token, kRate);
    auto* track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    arrangement->RebuildTrackStructure(token);
    std::vector<std::int16_t> values(kFrames, 0);
    for (std::int64_t at = kFirstClick; at < kFrames; at += kClickStep)
      for (std::int64_t i = 0; i < 176; ++i)
        values[std::size_t(at + i)] = std::int16_t(26214.0 * std::sin(2 * 3.14159265358979 * 1000.0 * double(i) / kRate));
    auto* sound = new Sound(token);
    sound->SetSampleRate(token, kRate);
    sound->SetFormat(token, channel_layout::kMono, 16, kFrames);
    WriteSamples16(token, cache, *sound->GetChannel(0), values);
    sound->AttachChild(token, *arrangement, nullptr);
    event = CreateEventOf<SoundEvent>();
    event->InitFromSampleLength(0, kFrames, sound, track);
    event->flags |= event_flags::kSelected;
    Put(event);
  }
  std::size_t SoundEvents() const {
    std::size_t count = 0;
    for (Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e)) count += e->IsSound();
    return count;
  }
  static void Enter(const WindowBase& dialog, int id, const wchar_t* text) {
    Type(dialog, id, text);
    FocusOn(dialog, IDOK);
  }
  SoundEvent* event = nullptr;
};

TEST_F(BeatSliceDialogTest, OkSlicesTheSelectedSoundAtItsClicks) {
  BS dialog(token, *arrangement);
  ASSERT_EQ(Run(dialog, [&] {}), IDOK);
  EXPECT_EQ(SoundEvents(), 5u) << "cut at the four clicks";
  ASSERT_EQ(arrangement->History().Count(), 1);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Beat slice");
  ASSERT_TRUE(arrangement->History().Undo());
  EXPECT_EQ(SoundEvents(), 1u);
}

TEST_F(BeatSliceDialogTest, WithPreviewAChangeSlicesAgainFromTheUnslicedEvent) {
  BS::PreviewOn() = true;
  std::vector<std::size_t> counts;
  {
    BS dialog(token, *arrangement);
    ASSERT_EQ(Run(
                  dialog,
                  [&] {
                    counts.push_back(SoundEvents());
                    Enter(dialog, BS::kSensitivityId, L"100");
                    counts.push_back(SoundEvents());
                    Enter(dialog, BS::kCrossfadeId, L"20");
                    counts.push_back(SoundEvents());
                  },
                  IDCANCEL),
              IDCANCEL);
  }
  EXPECT_EQ(counts, (std::vector<std::size_t>{5, 5, 5})) << "never a slicing of slices";
  EXPECT_EQ(SoundEvents(), 1u) << "Cancel takes the slicing back";
  EXPECT_EQ(arrangement->History().Count(), 1);
}

TEST_F(BeatSliceDialogTest, WithNoSoundSelectedOkPerformsNothing) {
  event->flags &= ~event_flags::kSelected;
  BS dialog(token, *arrangement);
  ASSERT_EQ(Run(dialog, [&] {}), IDOK);
  EXPECT_TRUE(arrangement->History().Empty());
  EXPECT_EQ(SoundEvents(), 1u);
}

TEST_F(BeatSliceDialogTest, LooksAsItsReference) {
  ProgramSkin().Load();  // the knobs' faces, as the program has them
  ProgramSkin().Rebuild({21, 1.0});
  ProgramKnobCache().Clear();  // knobs drawn before the skin was there
  BS::Values().sensitivity = 80;
  ShotComparison shot;
  ScriptedDialog<BS> dialog([&](ScriptedDialog<BS>& d) { shot = d.Shot("beat_slice_dialog"); }, token, *arrangement);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot);
}

}  // namespace beat_slice_dialog_test
