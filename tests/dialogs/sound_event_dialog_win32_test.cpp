// Sound Event Properties on the virtual display: typed gains and fade
// times rounded as the fields show them and stored so; the three undo
// steps OK gives; the curve values dragged in the previews; the preview of
// overlapping fades; a stale dialog recording nothing.
#include <gtest/gtest.h>

#include <cwchar>
#include <mutex>
#include <string>

#include "actions/properties/event_property_actions.h"
#include "dialogs/properties/sound_event_properties_dialog.h"
#include "model/events/sound_event_fade.h"
#include "model/sounds/sound.h"
#include "samples/sample_block.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

namespace {

using SE = SoundEventPropertiesDialog;

// 10 frames a millisecond: a 250 ms event over a mono 16-bit sound.
constexpr std::int32_t kRate = 10000;
constexpr std::int64_t kFrames = 2500;

class SoundEventDialogTest : public PropertyDialogTest {
 protected:
  SoundEventDialogTest() {
    // The remembered position belongs to the class and not to one dialog, so without this it would
    // carry over from an earlier test.
    SE::ForgetLastPosition();
    arrangement->SetTickBased(token, false);
    arrangement->SetSampleRate(token, kRate);
    sound = new Sound(token);
    sound->AttachChild(token, *project, nullptr);
    sound->SetSampleRate(token, kRate);
    sound->SetFormat(token, channel_layout::kMono, 16, kFrames);
    WriteTone();
    track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    arrangement->RebuildTrackStructure(token);
    event = CreateEventOf<SoundEvent>();
    event->Init(0, kFrames, 0, sound, track);
    event->sampleLength = kFrames;
    // The two fades together are 3000 frames, 500 more than the event has. The preview test needs
    // this overlap.
    event->fadeIn = 1000;
    event->fadeOut = 2000;
    Put(event);
  }

  // A saw tooth that grows to full scale over the sound.
  void WriteTone() {
    SoundChannel& channel = *sound->GetChannel(0);
    // Held for the whole walk over the blocks, and released when the method returns.
    std::lock_guard<PriorityRecursiveMutex> hold(cache.Mutex());
    for (SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) {
      auto* s = static_cast<std::int16_t*>(b->BeginWrite(token));
      for (std::int32_t i = 0; i < b->Frames(); ++i) {
        // The position counts from the start of the sound and not of the block, so the wave runs
        // on without a jump from one block to the next.
        const std::int64_t f = b->Start() + i;
        // The first factor runs from -25 to 24, so the product lies between -32500 and 31200
        // before it is scaled by f / kFrames, which is below 1, and fits 16 bits. Multiplying
        // before dividing keeps the small values: frame 1250 gives -25 x 1300 x 1250 / 2500 =
        // -16250.
        s[i] = static_cast<std::int16_t>((f % 50 - 25) * 1300 * f / kFrames);
      }
      b->EndAccess(token, false);
      // The overview is computed from the samples, so it comes after the write access has ended.
      b->ComputeOverview(token);
    }
  }

  // Ends a field's edit as leaving it does.
  static void Leave(const SE& dialog) { FocusOn(dialog, SE::kNameId); }
  // Reads the last step without a null check, so call it just when the history has a step.
  static std::wstring LastStep(Sequence& owner) { return owner.History().Last()->GetName(); }

  SampleBlockCache cache;
  Sound* sound = nullptr;
  Track* track = nullptr;
  SoundEvent* event = nullptr;
};

TEST_F(SoundEventDialogTest, TypedGainsAndFadeTimesAreRoundedAsTheFieldsShowThemAndStoredSo) {
  struct Case {
    const wchar_t* gain;
    const wchar_t* fadeIn;
    std::wstring gainShown;
    double fadeInShown;  // as a number: the field writes millions in exponent form
    std::int16_t gain100;
    // At 10 frames a millisecond, the stored frames follow from the rounded time on show and not
    // from the typed one: 12.34 becomes 12.3 and so 123 frames, and 0.05 becomes 0.1 and so 1
    // frame. A negative time becomes 0, and the longest, 3600000 ms, gives 36000000 frames.
    std::int64_t fadeInFrames;
  } cases[] = {
      // Hundredths of a dB are the nearest ones, in the field and the event alike.
      {L"0.29", L"12.34", L"0.29", 12.3, 29, 123},
      {L"-0.29", L"0.05", L"-0.29", 0.1, -29, 1},
      {L"-3.456", L"-4", L"-3.46", 0, -346, 0},
      {L"20", L"5000000", L"12", 3600000, 1200, 36000000},
      {L"-60", L"100", L"-48", 100, -4800, 1000},
  };
  // The first gain is a trap for truncation: 0.29 x 100 comes out just below 29 in binary floating
  // point, and cutting it off would store 28. The same event serves all cases, so each dialog
  // opens on the values the case before it stored.
  for (const Case& c : cases) {
    SE dialog(*arrangement, *event);
    std::wstring gainShown, fadeInShown;
    ASSERT_EQ(Run(dialog,
                  [&] {
                    Type(dialog, SE::kGainId, c.gain);
                    // Leaving the field is what rounds its text, so the texts are read after both
                    // edits have ended and while the dialog still exists.
                    Leave(dialog);
                    Type(dialog, SE::kFadeInTimeId, c.fadeIn);
                    Leave(dialog);
                    gainShown = Text(dialog, SE::kGainId);
                    fadeInShown = Text(dialog, SE::kFadeInTimeId);
                  }),
              IDOK);
    EXPECT_EQ(gainShown, c.gainShown) << c.gain;
    EXPECT_DOUBLE_EQ(std::wcstod(fadeInShown.c_str(), nullptr), c.fadeInShown) << c.fadeIn;
    EXPECT_EQ(event->gain, c.gain100) << c.gain;
    EXPECT_EQ(event->fadeIn, c.fadeInFrames) << c.fadeIn;
  }
}

// The blocks work on one event and build on each other: the last undo must bring back the name
// "Kick" set in the second block and the fade-out of 2000 frames from the fixture. They must stay
// in this order.
TEST_F(SoundEventDialogTest, OkRecordsTheNameTheFadeOrBothAsOneStepAndNothingWhenUnchanged) {
  const auto before = arrangement->History().ChangeCounter();
  {
    SE dialog(*arrangement, *event);
    ASSERT_EQ(Run(dialog, [] {}), IDOK);
    EXPECT_EQ(arrangement->History().ChangeCounter(), before) << "an untouched time keeps its frames";
  }
  {
    SE dialog(*arrangement, *event);
    ASSERT_EQ(Run(dialog, [&] { Type(dialog, SE::kNameId, L"Kick"); }), IDOK);
    EXPECT_EQ(LastStep(*arrangement), L"Edit sound event name");
    EXPECT_STREQ(event->name, L"Kick");
  }
  {
    SE dialog(*arrangement, *event);
    ASSERT_EQ(Run(dialog, [&] { Type(dialog, SE::kPanId, L"L30"); }), IDOK);
    EXPECT_EQ(LastStep(*arrangement), L"Edit sound event fade");
    // A pan typed with L is to the left and is stored as a negative number.
    EXPECT_EQ(event->pan, -30);
  }
  {
    SE dialog(*arrangement, *event);
    ASSERT_EQ(Run(dialog,
                  [&] {
                    Type(dialog, SE::kNameId, L"");
                    Type(dialog, SE::kFadeOutTimeId, L"50");
                  }),
              IDOK);
  }
  EXPECT_EQ(LastStep(*arrangement), L"Edit sound event properties");
  // An emptied name may be stored as null or as an empty string; the test accepts both.
  EXPECT_TRUE(event->name == nullptr || event->name[0] == L'\0') << "emptied";
  EXPECT_EQ(event->fadeOut, 500);
  ASSERT_TRUE(arrangement->History().Undo());
  EXPECT_STREQ(event->name, L"Kick") << "one step undoes both";
  EXPECT_EQ(event->fadeOut, 2000);
}

TEST_F(SoundEventDialogTest, TheFadeOutPreviewStartsWhereTheFadeInEndsAndAStaleDialogRecordsNothing) {
  SE dialog(*arrangement, *event);
  FadePreview preview;
  ASSERT_EQ(Run(dialog,
                [&] {
                  // Copied while the dialog is open, and before the arrangement changes under it.
                  preview = dialog.Preview();
                  // Something else changes the arrangement meanwhile.
                  arrangement->PerformAction(token, std::make_unique<EditSoundEventNameAction>(event, L"Other"));
                  // Typed after the foreign change, so OK still closes the dialog with IDOK but
                  // drops this gain. The event keeps 0, and the last step is the name action
                  // performed above.
                  Type(dialog, SE::kGainId, L"-6");
                }),
            IDOK);
  // Counted back from the event's end, the fade-out would start at 2500 - 2000 = 500, inside the
  // fade-in. The preview moves its start to 1000, where the fade-in ends, which leaves 1500
  // frames.
  EXPECT_EQ(preview.points[2].time, 1000) << "fade-in 100 ms, fade-out 200 ms on 250 ms";
  EXPECT_EQ(preview.FadeOutLength(), 1500);
  EXPECT_EQ(event->gain, 0);
  EXPECT_EQ(LastStep(*arrangement), L"Edit sound event name");
}

TEST_F(SoundEventDialogTest, DraggingInThePreviewsSetsTheCurveValuesAndARightClickGoesBack) {
  event->fadeInCurve[0] = 20;
  event->fadeInCurve[1] = 60;
  SE dialog(*arrangement, *event);
  int lowerRaised = 0, upperLowered = 0, restored = 0, step = 0;
  ASSERT_EQ(Run(dialog,
                [&] {
                  HWND hwnd = H(dialog);
                  const Rect& area = dialog.PreviewRect(0);
                  // Two pixels inside the edges, so that each point lies clearly in its half of
                  // the preview; the half in which the button goes down decides which of the two
                  // values is dragged.
                  const int lower = area.y + area.height - 2, upper = area.y + 2;
                  const int from = area.x + 10, to = area.x + 10 + (area.width - 1) / 4;
                  // Worked out from the real width with whole-number division, so the checks hold
                  // whatever size the dialog's font gives the preview. At a width of 101 the drag
                  // is 25 pixels and the step 25; at 100 it is 24 pixels and the step 24.
                  step = (to - from) * 100 / (area.width - 1);
                  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, lower));
                  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, lower));
                  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(to, lower));
                  lowerRaised = dialog.WorkingFade().fadeInCurve[0];
                  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, upper));
                  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, upper));
                  upperLowered = dialog.WorkingFade().fadeInCurve[1];
                  // The left button has not been released yet, so this right click falls within
                  // the drag and returns the value to the 60 it had when the drag began. The
                  // release that follows must not bring the dragged value back.
                  SendMessageW(hwnd, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(to, upper));
                  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(to, upper));
                  restored = dialog.WorkingFade().fadeInCurve[1];
                }),
            IDOK);
  EXPECT_GE(step, 24) << "a quarter of the width";
  EXPECT_EQ(lowerRaised, 20 + step) << "right in the lower half raises the first value";
  EXPECT_EQ(upperLowered, 60 - step) << "the upper half lowers the second value";
  EXPECT_EQ(restored, 60);
  // The first drag ended with a release and is stored by OK; the second was taken back, so the
  // event keeps its 60.
  EXPECT_EQ(event->fadeInCurve[0], 20 + step);
  EXPECT_EQ(event->fadeInCurve[1], 60);
}

TEST_F(SoundEventDialogTest, LooksAsItsReference) {
  // The event is filled in before the dialog is made, so that the picture shows a name, a gain and
  // two bent curves.
  event->fadeInCurve[0] = 40;
  event->fadeInCurve[1] = 10;
  event->gain = -350;
  event->SetName(L"Snare");
  ShotComparison shot;
  ScriptedDialog<SE> dialog([&](ScriptedDialog<SE>& d) { shot = d.Shot("sound_event_dialog"); }, *arrangement,
                            *event);
  // The script takes the picture while the dialog sets itself up and then ends it with OK; the
  // comparison is kept in `shot` and judged after the dialog has closed.
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot);
}

}  // namespace
