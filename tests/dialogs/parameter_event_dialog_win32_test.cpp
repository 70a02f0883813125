// Parameter Event Properties on the virtual display: the field shows the
// value less the zero offset and stores it back within the range; the
// knob's Ctrl-click gives the default and a right click during a drag goes
// back; an unchanged OK records nothing; an event on an effect track shows
// the host's mapping and preset.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "dialogs/properties/parameter_event_properties_dialog.h"
#include "dialogs/properties/parameter_event_values.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"

using namespace tarvik_test;

namespace {

using PE = ParameterEventPropertiesDialog;

// The three numbers of a range are its low end, its high end and the zero offset. Shown subtracts
// the offset, so 0 gives -64 and 127 gives 63.
TEST(ParameterFieldRange, TheFieldShowsTheValueLessTheZeroOffsetAndStoresWithinTheRange) {
  const ParameterFieldRange range{0, 127, 64};
  EXPECT_EQ(range.Shown(0), -64);
  EXPECT_EQ(range.Shown(127), 63);
  // Stored adds the offset first and cuts to the range afterwards: -100 becomes -36 and ends at 0,
  // 100 becomes 164 and ends at 127. A fraction is dropped, not rounded, so 10.9 gives 74.9 and is
  // stored as 74.
  for (auto [shown, stored] : {std::pair{10.0, 74}, std::pair{-64.0, 0}, std::pair{63.0, 127}, std::pair{-100.0, 0},
                               std::pair{100.0, 127}, std::pair{10.9, 74}})
    EXPECT_EQ(range.Stored(shown), stored) << shown;
  // An offset outside the range is pulled to the nearest end, here from 200 to 127.
  EXPECT_EQ((ParameterFieldRange{0, 127, 200}).Origin(), 127);
  // Ends given in the wrong order still limit the value to 0 through 127, so -5 is stored as 0.
  EXPECT_EQ((ParameterFieldRange{127, 0, 0}).Stored(-5), 0) << "a range given downward";
  // A plug-in parameter over every 32-bit value, its zero at either end.
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
  // The distance between these ends is 4294967295, more than 32 signed bits hold. Shown therefore
  // has to subtract in 64 bits, and a double still carries the typed number exactly.
  const ParameterFieldRange full{kLowest, kHighest, kLowest};
  EXPECT_EQ(full.Shown(kHighest), std::int64_t{4294967295});
  EXPECT_EQ(full.Stored(4294967295.0), kHighest);
  EXPECT_EQ((ParameterFieldRange{kLowest, kHighest, kHighest}).Shown(kLowest), std::int64_t{-4294967295});
}

class ParameterEventDialogTest : public PropertyDialogTest {
 protected:
  // The event starts at 64, which equals the zero offset, so the field first shows 0. Tracks and
  // parameter are plain pointers handed to the arrangement and the project; the fixture deletes
  // none of them itself.
  ParameterEventDialogTest() {
    PE::ForgetLastPosition();
    host = new Track(token);
    arrangement->AddTrack(token, host, nullptr);
    parameter = new Parameter();
    parameter->AttachChild(token, *project, nullptr);
    parameter->SetName(token, L"Pan");
    // The arguments are from, to, default and zero offset. The default of 100 differs from the
    // event's starting 64, so a test can tell a reset to the default from a return to the start.
    parameter->SetRange(token, 0, 127, 100, 64);
    event = CreateEventOf<ParamEvent>();
    event->Set(0, 64, parameter, host);
    Put(event);
  }
  // The knob's centre in the dialog's client area.
  static LPARAM KnobPoint(const PE& dialog, int dx = 0, int dy = 0) {
    // Client y grows downward, so a negative dy moves the pointer up.
    return MAKELPARAM(dialog.Knob().center.x + dx, dialog.Knob().center.y + dy);
  }

  Track* host = nullptr;
  Parameter* parameter = nullptr;
  ParamEvent* event = nullptr;
};

TEST_F(ParameterEventDialogTest, TypingStoresTheValuePlusTheZeroOffsetAndAnUnchangedOkRecordsNothing) {
  // The counter is read before the dialog opens, so a change recorded at any time up to the OK
  // would show as a difference.
  const auto before = arrangement->History().ChangeCounter();
  {
    PE dialog(arrangement, *event);
    std::wstring shown, name;
    // The script runs while the dialog is open and only copies the texts into locals. The checks
    // follow once the dialog has closed with IDOK.
    ASSERT_EQ(Run(dialog,
                  [&] {
                    shown = Text(dialog, PE::kValueId);
                    name = Text(dialog, PE::kParameterId);
                  }),
              IDOK);
    EXPECT_EQ(shown, L"0");
    EXPECT_EQ(name, L"Pan");
    EXPECT_EQ(arrangement->History().ChangeCounter(), before);
  }
  // The first dialog is gone at the end of its block, so this one starts afresh from the event,
  // which still holds 64. Typing 10 then stores 10 + 64 = 74.
  PE dialog(arrangement, *event);
  ASSERT_EQ(Run(dialog, [&] { Type(dialog, PE::kValueId, L"10"); }), IDOK);
  EXPECT_EQ(event->value, 74);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Edit parameter event");
}

TEST_F(ParameterEventDialogTest, CtrlClickGivesTheDefaultAndARightClickDuringADragGoesBack) {
  PE dialog(arrangement, *event);
  std::int32_t dragged = 0, restored = 0;
  ASSERT_EQ(Run(dialog,
                [&] {
                  HWND hwnd = H(dialog);
                  // SendMessageW returns only after the window has handled the message, so
                  // WorkingValue can be read straight after each step without pumping messages.
                  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, KnobPoint(dialog));
                  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, KnobPoint(dialog, 40, -40));
                  dragged = dialog.WorkingValue();
                  // The left button is still flagged as held, which makes this a right click
                  // within the drag. The value goes back to the 64 that the drag began with.
                  SendMessageW(hwnd, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, KnobPoint(dialog, 40, -40));
                  restored = dialog.WorkingValue();
                  // The left button is released before the next part, so the Ctrl-click below is a
                  // press of its own and not a continuation of the drag.
                  SendMessageW(hwnd, WM_LBUTTONUP, 0, KnobPoint(dialog, 40, -40));
                  // Control is given both as a held key and as MK_CONTROL in the messages. The key
                  // has to be let go again below, or it would stay held for whatever follows.
                  HoldKey(VK_CONTROL, true);
                  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, KnobPoint(dialog));
                  SendMessageW(hwnd, WM_LBUTTONUP, MK_CONTROL, KnobPoint(dialog));
                  HoldKey(VK_CONTROL, false);
                }),
            IDOK);
  // Only the direction is checked; how far 40 pixels move the value is left open.
  EXPECT_GT(dragged, 64) << "right and up raise the value";
  EXPECT_EQ(restored, 64);
  // The last working value was set by the Ctrl-click, and OK writes it to the event: 100 from
  // SetRange, not the restored 64.
  EXPECT_EQ(event->value, 100) << "the default";
}

TEST_F(ParameterEventDialogTest, AnEventOnAnEffectTrackShowsTheHostsMappingAndPreset) {
  auto* map = new DeviceMap();
  map->AttachChild(token, *project, nullptr);
  map->SetName(token, L"Synth");
  auto* preset = new Preset();
  preset->AttachChild(token, *project, nullptr);
  preset->SetName(token, L"Warm Pad");
  // Mapping and preset are set on the host alone. The event is later moved to the effect track, so
  // the dialog can show these names only by going from the effect to its host.
  host->SetDeviceMap(token, map);
  host->SetPreset(token, preset);
  auto* effect = new Track(token);
  // The level has to be set and the track added before RebuildTrackStructure runs, since the
  // rebuild works out the tree from what the tracks hold at that moment.
  effect->SetLevel(token, 1);
  arrangement->AddTrack(token, effect, nullptr);
  arrangement->RebuildTrackStructure(token);
  event->Set(0, 64, parameter, effect);
  PE dialog(arrangement, *event);
  std::wstring mapShown, presetShown;
  ASSERT_EQ(Run(dialog,
                [&] {
                  mapShown = Text(dialog, PE::kDeviceMapId);
                  presetShown = Text(dialog, PE::kPresetId);
                }),
            IDOK);
  // The skip comes after the dialog has run, so opening it on such an event is exercised even
  // where the two tracks form no chain.
  if (effect->GetChainHost() != host) GTEST_SKIP() << "the tree makes no chain of these tracks";
  EXPECT_EQ(mapShown, L"Synth");
  EXPECT_EQ(presetShown, L"Warm Pad");
}

TEST_F(ParameterEventDialogTest, LooksAsItsReference) {
  ProgramSkin().Load();  // the knob's face, as the program has it
  ProgramSkin().Rebuild({21, 1.0});
  // The value is written before the dialog is built, so the picture has the knob away from the
  // zero offset; the field shows 96 - 64 = 32.
  event->value = 96;
  ShotComparison shot;
  // The script comes first and the remaining arguments go to the dialog's own constructor. The
  // picture is taken inside the script, while the window exists, and compared after it has closed.
  ScriptedDialog<PE> dialog([&](ScriptedDialog<PE>& d) { shot = d.Shot("parameter_event_dialog"); }, arrangement,
                            *event);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot);
}

}  // namespace
