// The Effect and Parameter Track Properties on the virtual display: the
// send is editable only for a mapping that gives audio and takes none, a
// typed send is held to its range, an effect track's name is never
// written; a parameter track keeps the parameter's name as its own.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/properties/effect_track_properties_dialog.h"
#include "dialogs/properties/parameter_track_properties_dialog.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"

using namespace tarvik_test;

namespace {

using ED = EffectTrackPropertiesDialog;
using ParamTrackDialog = ParameterTrackPropertiesDialog;

// The fixture puts one track, "Echo", in the project's arrangement. The tests attach a device map
// or a parameter to it and then open either dialog on it.
class TrackKindDialogTest : public PropertyDialogTest {
 protected:
  TrackKindDialogTest() {
    ED::ForgetLastPosition();
    ParamTrackDialog::ForgetLastPosition();
    track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    track->SetName(token, L"Echo");
    // The structure is rebuilt after the track is added and named, so the dialogs open on an
    // arrangement that already counts it in.
    arrangement->RebuildTrackStructure(token);
  }
  // Builds a mapping on bus 0 with the given audio channels; 0 means none in that direction. The
  // two values are what decides whether the send can be edited.
  DeviceMap* BusMap(ChannelLayout in, ChannelLayout out) {
    auto* map = new DeviceMap();
    map->AttachChild(token, *project, nullptr);
    map->SetBusIndex(token, 0);
    map->SetAudioInputChannels(token, in, 0);
    map->SetAudioOutputChannels(token, out, 0);
    return map;
  }

  Track* track = nullptr;
};

// Of the four combinations only outputs without inputs enables the send. The track keeps a stored
// send of -600, shown as -6 dB, and OK must write it back unchanged even where the field is
// disabled.
TEST_F(TrackKindDialogTest, TheSendIsEditableOnlyForAMappingThatGivesAudioAndTakesNone) {
  struct Case {
    const char* what;
    ChannelLayout in, out;
    bool mapped, sendEnabled;
  } cases[] = {
      {"no mapping", 0, 0, false, false},
      {"outputs only", 0, 2, true, true},
      {"inputs and outputs", 2, 2, true, false},
      {"no audio", 0, 0, true, false},
  };
  track->SetFaderControls(token, true, false, 0, -600, 0);
  for (const Case& c : cases) {
    track->SetDeviceMap(token, c.mapped ? BusMap(c.in, c.out) : nullptr);
    ED dialog(*track);
    // Start field 5 is the send here. A disabled control cannot take the focus, so the focus lands
    // there only in the case that enables it.
    dialog.startFocus = 5;
    // Starting from the opposite of the expected value makes the check fail if the script never
    // reads the control.
    bool enabled = !c.sendEnabled;
    int focused = 0;
    std::wstring send;
    ASSERT_EQ(Run(dialog,
                  [&] {
                    enabled = Enabled(dialog, TrackFaderFields::kSendId);
                    focused = GetDlgCtrlID(GetFocus());
                    send = Text(dialog, TrackFaderFields::kSendId);
                  }),
              IDOK);
    EXPECT_EQ(enabled, c.sendEnabled) << c.what;
    EXPECT_EQ(focused == TrackFaderFields::kSendId, c.sendEnabled) << c.what;
    EXPECT_EQ(send, L"-6") << c.what;
    EXPECT_EQ(track->Properties().send, -600) << c.what << ": OK writes the send it shows";
  }
}

// The send is checked after its field is left, the gain only through OK: 4.5 dB is stored as 450
// without the focus moving on first.
TEST_F(TrackKindDialogTest, ATypedSendIsHeldToItsRangeAndTheNameIsNeverWritten) {
  track->SetDeviceMap(token, BusMap(0, 2));
  track->SetFaderControls(token, true, true, 0, 0, 0);
  ED dialog(*track);
  std::wstring shown, name;
  bool nameEnabled = true;
  ASSERT_EQ(Run(dialog,
                [&] {
                  name = Text(dialog, ED::kNameId);
                  nameEnabled = Enabled(dialog, ED::kNameId);
                  // The text is set directly because the field is disabled and a user could not
                  // type in it. The track must still be called Echo after OK, so the dialog does
                  // not read this field back.
                  SetWindowTextW(Item(dialog, ED::kNameId), L"Renamed");
                  Type(dialog, TrackFaderFields::kSendId, L"-100");
                  // Moving the focus ends the edit of the send: -100 dB lies below the range, is
                  // held to the lowest level and reads "Off".
                  FocusOn(dialog, TrackFaderFields::kGainId);
                  shown = Text(dialog, TrackFaderFields::kSendId);
                  Type(dialog, TrackFaderFields::kGainId, L"4.5");
                }),
            IDOK);
  EXPECT_EQ(name, L"Echo");
  EXPECT_FALSE(nameEnabled);
  EXPECT_EQ(shown, L"Off");
  EXPECT_EQ(track->Properties().send, kMinLevel);
  EXPECT_EQ(track->Properties().gain, 450);
  EXPECT_EQ(track->GetName(), L"Echo");
}

// With the switch on, the field shows the parameter's name and is locked. After OK the track's own
// name has changed from Echo to Cutoff, unlike Track Properties, where an unchanged OK keeps the
// own name behind the device's.
TEST_F(TrackKindDialogTest, AParameterTrackKeepsTheParametersNameAsItsOwn) {
  auto* parameter = new Parameter();
  parameter->AttachChild(token, *project, nullptr);
  parameter->SetName(token, L"Cutoff");
  track->SetParameter(token, parameter);
  track->SetUseDeviceName(token, true);
  ParamTrackDialog dialog(*track);
  std::wstring shown;
  bool enabled = true, enabledAfterClear = false;
  ASSERT_EQ(Run(dialog,
                [&] {
                  shown = Text(dialog, ParamTrackDialog::kNameId);
                  enabled = Enabled(dialog, ParamTrackDialog::kNameId);
                  Tick(dialog, ParamTrackDialog::kUseParameterNameId);
                  enabledAfterClear = Enabled(dialog, ParamTrackDialog::kNameId);
                  // The second tick sets the switch again, so OK stores the name with the switch
                  // on, not the result of a cleared one.
                  Tick(dialog, ParamTrackDialog::kUseParameterNameId);
                }),
            IDOK);
  EXPECT_EQ(shown, L"Cutoff");
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(enabledAfterClear);
  EXPECT_EQ(track->GetName(), L"Cutoff");
  EXPECT_TRUE(track->Properties().useDeviceName);
}

// The dialogs are only constructed here, not opened, so the help page must be known before there
// is a window.
TEST_F(TrackKindDialogTest, BothShowTheGuidePageOfTrackProperties) {
  ED effect(*track);
  ParamTrackDialog parameter(*track);
  EXPECT_EQ(effect.HelpId(), 1000);
  EXPECT_EQ(parameter.HelpId(), 1000);
}

TEST_F(TrackKindDialogTest, BothLookAsTheirReferences) {
  track->SetDeviceMap(token, BusMap(0, 2));
  track->SetFaderControls(token, true, true, -300, -1200, 40);
  track->SetMeters(token, true, false);
  for (const char* name : {"effect_track_dialog", "parameter_track_dialog"}) {
    ShotComparison shot;
    // The parameter is auto because the two scripted dialogs are different types that share only
    // the way a shot is taken.
    auto take = [&](auto& d) { shot = d.Shot(name); };
    // The conversion to std::string compares the text; comparing two char pointers would compare
    // addresses.
    if (std::string(name) == "effect_track_dialog") {
      ScriptedDialog<ED> dialog([&](ScriptedDialog<ED>& d) { take(d); }, *track);
      ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
    } else {
      ScriptedDialog<ParamTrackDialog> dialog([&](ScriptedDialog<ParamTrackDialog>& d) { take(d); }, *track);
      ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
    }
    ExpectLikeReference(shot, name);
  }
}

}  // namespace
