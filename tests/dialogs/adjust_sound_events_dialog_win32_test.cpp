// Adjust Sound Events on the virtual display over selected sound events:
// typed gains, pans and fade times give the blocks the values compute,
// shown in the edits' own forms; only checked boxes set pan and fades; an
// offset of +20 dB is kept as typed (the edit, the knob and the setup
// share one range); the Clipboard option takes a copied event's values;
// the dialog looks as its reference.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/edit/adjust_sound_events_dialog.h"
#include "gui/knobs/knob_image_cache.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/copying/object_clipboard.h"
#include "model/sounds/sound.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

namespace adjust_sound_events_dialog_test {

using SD = AdjustSoundEventsDialog;

// Runs the dialog modally over two selected sound events with gains of -2 and +6 dB. A script
// ticks boxes and types texts while it is open, and the checks compare the events, the texts shown
// and the settings kept. Gains are stored in hundredths of a decibel and fades in frames, so at
// this rate one millisecond is 48 frames. The settings are static and outlive a dialog; the
// fixture and the case loop reset them so that runs do not affect each other.
constexpr std::int32_t kRate = 48000;

// The field number is the index into the dialog's table of fields, so it must be one of the
// dialog's own constants; nothing checks the range here.
int EditOf(int field) { return kSoundEventAdjustFields[static_cast<std::size_t>(field)].editId; }
int BoxOf(int field) { return kSoundEventAdjustFields[static_cast<std::size_t>(field)].enableBoxId; }

// Builds a track with two events of one sound. They differ in gain but share pan and fade-in, so a
// strength pulls them together while an offset keeps their distance.
class AdjustSoundEventsDialogTest : public PropertyDialogTest {
 protected:
  AdjustSoundEventsDialogTest() {
    SD::Values() = SoundEventAdjustSettings{};
    SD::PreviewOn() = false;
    SD::LastPosition().Forget();
    arrangement->SetTickBased(token, false);
    // The arrangement and the sound have the same rate, so frames mean the same in both.
    arrangement->SetSampleRate(token, kRate);
    sound = new Sound(token);
    sound->AttachChild(token, *project, nullptr);
    sound->SetSampleRate(token, kRate);
    sound->SetFormat(token, channel_layout::kMono, 16, kRate);
    auto* track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    arrangement->RebuildTrackStructure(token);
    for (std::int16_t gain : {-200, 600}) {
      auto* e = CreateEventOf<SoundEvent>();
      // The first argument comes to 80000 and 160000, further apart than the 48000 frames an event
      // is long.
      e->Init(gain * 100 + 100000, kRate, 0, sound, track);
      e->sampleLength = kRate;
      e->gain = gain;
      e->pan = 10;
      e->fadeIn = 100;
      // Adds the flag to those the event already has; the dialog works on selected events.
      e->flags |= event_flags::kSelected;
      events.push_back(Put(e));
    }
  }
  ~AdjustSoundEventsDialogTest() override { clipboard.Clear(token); }
  std::vector<int> Gains() const {
    std::vector<int> v;
    for (const SoundEvent* e : events) v.push_back(e->gain);
    return v;
  }
  // The focus change makes the edit take over its text and rewrite it in its own form, so the text
  // can be read back afterwards.
  static void Enter(const WindowBase& dialog, int id, const wchar_t* text) {
    Type(dialog, id, text);
    FocusOn(dialog, IDOK);
  }
  Sound* sound = nullptr;
  std::vector<SoundEvent*> events;
  ObjectClipboard clipboard;
};

TEST_F(AdjustSoundEventsDialogTest, TypedValuesGiveTheBlocksInTheEditsOwnForms) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const wchar_t*>> typed;
    std::vector<int> boxes;  // fields whose enable box is ticked
    // Strength 100 brings both gains to -600, and an offset of 3 dB then gives -300. With the
    // strength at its default an offset just adds: -200 - 4700 = -4900 is held at -4800, while 600
    // - 4700 = -4100 fits.
    std::vector<int> gains;
    // Pan is negative to the left, so -40 is shown as L40, and either form can be typed. With its
    // box unticked the edit shows the new value, but the event keeps its 10.
    int pan;
    // 12.5 ms at 48 frames per millisecond are 600 frames; 100 is the value the events start with.
    std::int64_t fadeIn;
    std::vector<std::pair<int, std::wstring>> shown;
  } cases[] = {
      {"strength 100 to -6 dB", {{SD::kStrength, L"100"}, {SD::kGain, L"-6"}}, {}, {-600, -600}, 10, 100, {{SD::kGain, L"-6"}}},
      {"and 3 dB up", {{SD::kStrength, L"100"}, {SD::kGain, L"-6"}, {SD::kOffset, L"3.004"}}, {}, {-300, -300}, 10, 100,
       {{SD::kOffset, L"3"}}},
      {"47 dB down, the floor at -48", {{SD::kOffset, L"-47"}}, {}, {-4800, -4100}, 10, 100, {}},
      {"an unchecked pan stays", {{SD::kPan, L"L40"}}, {}, {-200, 600}, 10, 100, {{SD::kPan, L"L40"}}},
      {"a checked pan and a 12.5 ms fade-in", {{SD::kPan, L"-40"}, {SD::kFadeInTime, L"12.5"}},
       {SD::kPan, SD::kFadeInTime}, {-200, 600}, -40, 600, {{SD::kPan, L"L40"}, {SD::kFadeInTime, L"12.5"}}},
  };
  for (const Case& c : cases) {
    // The settings remember the last run, so without this the strength of 100 from the first cases
    // would carry over into the later ones.
    SD::Values() = SoundEventAdjustSettings{};
    SD dialog(token, *arrangement, nullptr);
    std::vector<std::pair<int, std::wstring>> shown;
    ASSERT_EQ(Run(dialog, [&] {
                for (int field : c.boxes) Tick(dialog, BoxOf(field));
                for (const auto& [field, text] : c.typed) Enter(dialog, EditOf(field), text);
                for (const auto& [field, text] : c.shown) shown.emplace_back(field, Text(dialog, EditOf(field)));
              }),
              IDOK)
        << c.name;
    EXPECT_EQ(Gains(), c.gains) << c.name;
    EXPECT_EQ(events[0]->pan, c.pan) << c.name;
    EXPECT_EQ(events[0]->fadeIn, c.fadeIn) << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_EQ(arrangement->History().Last()->GetName(), L"Adjust sound events") << c.name;
    // Restores the events, since offsets would otherwise add up from case to case.
    ASSERT_TRUE(arrangement->History().Undo());
  }
}

TEST_F(AdjustSoundEventsDialogTest, AnOffsetOfTwentyDecibelsIsKeptAsTyped) {
  SD dialog(token, *arrangement, nullptr);
  std::wstring shown;
  ASSERT_EQ(Run(dialog, [&] {
              Enter(dialog, EditOf(SD::kOffset), L"20");
              shown = Text(dialog, EditOf(SD::kOffset));
            }),
            IDOK);
  EXPECT_EQ(shown, L"20");
  EXPECT_EQ(SD::Values().offset, 2000) << "the range the knob and the setup file keep";
  // Adding 20 dB would give 18 and 26 dB, and both are held at 12. The limit applies to the
  // result, not to the typed offset.
  EXPECT_EQ(Gains(), (std::vector<int>{1200, 1200})) << "the gains stop at +12 dB";
}

TEST_F(AdjustSoundEventsDialogTest, TheClipboardOptionTakesACopiedEventsValuesUntilOneIsTyped) {
  {
    SD dialog(token, *arrangement, &clipboard);
    bool enabled = true;
    ASSERT_EQ(Run(dialog, [&] { enabled = Enabled(dialog, SD::kClipboardId); }, IDCANCEL), IDCANCEL);
    EXPECT_FALSE(enabled) << "nothing copied";
  }
  // Leaves the first event as the only one selected for the copy; the second is selected again
  // right after it.
  events[1]->flags &= ~event_flags::kSelected;
  clipboard.CopySelectedEvents(token, *arrangement, 0);  // gain -2 dB, 100 frames of fade-in
  events[1]->flags |= event_flags::kSelected;
  struct Seen {
    bool enabled = false;
    std::wstring gain, pan, fadeIn;
    // Both flags start opposite to what is expected, so a script that never ran cannot pass.
    bool checkedAfterStrength = false, checkedAfterGain = true;
  } seen;
  SD dialog(token, *arrangement, &clipboard);
  ASSERT_EQ(Run(
                dialog,
                [&] {
                  seen.enabled = Enabled(dialog, SD::kClipboardId);
                  Tick(dialog, SD::kClipboardId);
                  seen.gain = Text(dialog, EditOf(SD::kGain));
                  seen.pan = Text(dialog, EditOf(SD::kPan));
                  seen.fadeIn = Text(dialog, EditOf(SD::kFadeInTime));
                  // Typed first, while the option is still on: editing a field that has no copied
                  // value must leave the tick alone.
                  Enter(dialog, EditOf(SD::kStrength), L"50");
                  seen.checkedAfterStrength = Checked(dialog, SD::kClipboardId);
                  // The gain is one of the copied values, so typing it ends the use of the
                  // clipboard.
                  Enter(dialog, EditOf(SD::kGain), L"-1");
                  seen.checkedAfterGain = Checked(dialog, SD::kClipboardId);
                },
                IDCANCEL),
            IDCANCEL);
  EXPECT_TRUE(seen.enabled);
  EXPECT_EQ(seen.gain, L"-2");
  EXPECT_EQ(seen.pan, L"R10");
  // 100 / 48 is 2.083 ms, and the edit shows one decimal.
  EXPECT_EQ(seen.fadeIn, L"2.1") << "100 frames at 48 kHz";
  EXPECT_TRUE(seen.checkedAfterStrength) << "the strength is no copied value";
  EXPECT_FALSE(seen.checkedAfterGain);
}

TEST_F(AdjustSoundEventsDialogTest, LooksAsItsReference) {
  ProgramSkin().Load();  // the knobs' faces, as the program has them
  ProgramSkin().Rebuild({21, 1.0});
  ProgramKnobCache().Clear();  // knobs drawn before the skin was there
  SD::Values().gain = -650;
  SD::Values().strength = 40;
  SD::Values().fadeOutTime = 125;
  // The time alone would not be applied, since a fade counts only with its box ticked; the picture
  // shows it switched on.
  SD::Values().fadeOutTimeOn = true;
  ShotComparison shot;
  ScriptedDialog<SD> dialog([&](ScriptedDialog<SD>& d) { shot = d.Shot("adjust_sound_events_dialog"); }, token,
                            *arrangement, nullptr);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot);
}

}  // namespace adjust_sound_events_dialog_test
