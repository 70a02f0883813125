/*
 * Checks that the beat slice action cuts sound events at the clicks of a sound and leaves events
 * without a usable cut alone. The tests generate sounds with clicks at known frames, place them as
 * events, run the action and compare the parts with the click positions. Neighbouring parts
 * overlap by a fade, so the checks work in source frames and take each cut as the end of the
 * earlier part. Undo and redo must bring back the same records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "actions/slicing/beat_slice_action.h"
#include "core/text/utf8.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/actions/sound_action_fixture.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

constexpr std::int32_t kRate = 44100;
// Four short 1 kHz bursts, the first at 0.25 s, then every half second.
constexpr std::int64_t kFirstClick = 11025;
// Half a second at kRate; four such steps make up the 88200 frames of the track.
constexpr std::int64_t kClickStep = 22050;
constexpr int kClicks = 4;
constexpr std::int64_t kClickTrackFrames = 88200;

class BeatSliceTest : public SoundActionTest {
 protected:
  // ClickTrack loads a WAV file on the host, so the formats are installed before a test body runs.
  BeatSliceTest() { InstallStandardSoundFormats(); }

  // The click track, written by sox where it runs (the host tree) and built
  // here where it does not (under Wine).
  Sound* ClickTrack() {
#ifndef _WIN32
    const std::wstring path = folder.Path(L"clicks.wav");
    // One round lasts 0.25 + 0.004 + 0.246 = 0.5 s, and repeat 3 plays it four times in all.
    // Dither is turned off with -D so that the pauses stay silent.
    const std::string command = "sox -D -n -r 44100 -c 1 -b 16 '" + ToUtf8(path) +
                                "' synth 0.004 sine 1000 vol 0.8 pad 0.25 0.246 repeat 3 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    auto* sound = new Sound(token);
    sound->SetFilePath(token, path);
    EXPECT_EQ(sound->LoadFile(token), kFileOk);
    sound->AttachChild(token, *arrangement, nullptr);
    return sound;
#else
    // Mirrors the sox track: 176 frames are about 4 ms, and 26214 is 0.8 of full scale.
    Samples values(kClickTrackFrames, 0);
    for (int k = 0; k < kClicks; ++k)
      for (std::int64_t i = 0; i < 176; ++i)
        values[std::size_t(kFirstClick + k * kClickStep + i)] =
            std::int16_t(26214.0 * std::sin(2 * 3.14159265358979 * 1000.0 * double(i) / kRate));
    return NewSound(values);
#endif
  }
  // Clicks every `step` frames from `first`.
  Sound* Clicks(std::int64_t frames, std::int64_t first, std::int64_t step) {
    Samples values(static_cast<std::size_t>(frames), 0);
    // A click that would not end before the last frame is left out, so a step longer than the
    // sound gives a single click.
    for (std::int64_t at = first; at + 20 < frames; at += step)
      for (std::int64_t i = 0; i < 20; ++i) values[std::size_t(at + i)] = std::int16_t(i % 2 ? -20000 : 20000);
    return NewSound(values);
  }
  BeatSliceAction* Slice(double sensitivity, std::int32_t fadeMs) {
    return Perform(std::make_unique<BeatSliceAction>(token, *arrangement, sensitivity, fadeMs));
  }

  TempFolder folder;
};

TEST_F(BeatSliceTest, SlicesStartAtTheClicksOfAClickTrack) {
  Sound* sound = ClickTrack();
  ASSERT_EQ(sound->GetLength(), kClickTrackFrames);
  SoundEvent* event = PlaySound(1000, sound, 0, kClickTrackFrames);
  event->fadeOut = 300;
  event->fadeOutCurve[0] = 40;
  const std::int64_t end = event->position + event->length;
  auto* action = Slice(0.5, 0);
  EXPECT_EQ(action->GetName(), L"Beat slice");

  const std::vector<SoundEvent*> parts = SoundEvents();
  // Four clicks give four cuts, and the sound before the first click makes the fifth part.
  ASSERT_EQ(parts.size(), std::size_t(kClicks + 1));
  // Two milliseconds, which is 88 frames.
  constexpr std::int64_t kTolerance = kRate * 2 / 1000;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    SCOPED_TRACE(i);
    const std::int64_t cut = parts[i]->sourceOffset + parts[i]->sampleLength;
    EXPECT_NEAR(double(cut), double(kFirstClick + std::int64_t(i) * kClickStep), double(kTolerance));
    // The next slice starts a fade length earlier and fades in over it.
    EXPECT_EQ(parts[i + 1]->sourceOffset, cut - parts[i]->fadeOut);
    EXPECT_EQ(parts[i + 1]->fadeIn, parts[i]->fadeOut);
    // Even a requested fade of 0 ms leaves at least one frame of fade at a cut.
    EXPECT_GE(parts[i]->fadeOut, 1);
    // The event's own fade-out and its curve belong to the last part, so the inner cuts must not
    // inherit the 40.
    EXPECT_EQ(parts[i]->fadeOutCurve[0], 0);
    EXPECT_EQ(parts[i]->Source(), sound);
  }
  EXPECT_EQ(parts.front()->position, 1000);
  EXPECT_EQ(parts.front()->sourceOffset, 0);
  EXPECT_EQ(parts.back()->sourceOffset + parts.back()->sampleLength, kClickTrackFrames);
  EXPECT_NEAR(double(parts.back()->position + parts.back()->length), double(end), 1.0);  // tick rounding
  EXPECT_EQ(parts.back()->fadeOut, 300);
  EXPECT_EQ(parts.back()->fadeOutCurve[0], 40);

  ASSERT_TRUE(Undo());
  EXPECT_EQ(Events(), (std::vector<Event*>{event}));
  EXPECT_EQ(event->Source(), sound);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(SoundEvents(), parts);  // the same records again
}

TEST_F(BeatSliceTest, SlicesKeepTheMinimumLengthAndFade) {
  struct Case {
    std::int32_t fadeMs;
    std::int64_t minimumSlice, minimumFade;
  };
  // At 0 ms a slice has at least 20 ms, 882 frames; at 15 ms it has at least 30 ms, 1323 frames,
  // with a fade of 661. Clicks 1102 frames apart are then too close for a cut at each one.
  const Case cases[] = {{0, kRate * 20 / 1000, 0}, {15, kRate * 30 / 1000, kRate * 15 / 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fadeMs);
    Sound* sound = Clicks(kRate / 2, 2000, kRate * 25 / 1000);  // a click every 25 ms
    PlaySound(0, sound, 0, kRate / 2);
    Slice(1.0, c.fadeMs);
    const std::vector<SoundEvent*> parts = SoundEvents();
    ASSERT_GE(parts.size(), 8u);
    // Stops before the last part, which ends with the event and not at a cut.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      EXPECT_GE(parts[i]->sampleLength, c.minimumSlice) << i;
      EXPECT_GE(parts[i]->fadeOut, c.minimumFade) << i;
    }
    // SoundEvents() would otherwise return the parts of this case along with those of the next.
    ClearEvents();
    arrangement->History().Clear();
  }
}

TEST_F(BeatSliceTest, EventsWithoutACutAreLeftAlone) {
  // A click inside the event's fade-in and nothing after it; and silence.
  Sound* early = Clicks(kRate / 2, 1000, kRate);
  Sound* silent = NewSound(Samples(kRate / 4, 0));
  SoundEvent* a = PlaySound(0, early, 0, kRate / 2);
  // The fade-in covers 4410 frames, well past the click at 1000.
  a->fadeIn = kRate / 10;
  SoundEvent* b = PlaySound(500000, silent, 0, kRate / 4);
  auto action = std::make_unique<BeatSliceAction>(token, *arrangement, 1.0, 0);
  EXPECT_TRUE(action->Entries().empty());
  // An action without entries can still be performed and must leave the same two records in place.
  Perform(std::move(action));
  EXPECT_EQ(Events(), (std::vector<Event*>{a, b}));
}

}  // namespace
