// Track Properties on the virtual display, on a track of an arrangement:
// typed levels and pans are normalised as the user leaves the field and
// stored as the track keeps them; the group and composite roles exclude
// each other; a theme colour shows plain and stays a theme colour unless
// another is chosen; the send is never touched;
// the opener's start field gets the focus; the device's name can become
// the track's own, and while it names the track the own name is kept.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/properties/track_properties_dialog.h"
#include "model/devices/device_map.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"

using namespace tarvik_test;

namespace {

using TP = TrackPropertiesDialog;

// Each test starts with one track, "Bass", in the arrangement. Scripts act on the open dialog's
// controls, and the results are then read from the track, which separates what the fields show
// from what OK stores.
class TrackPropertiesDialogTest : public PropertyDialogTest {
 protected:
  TrackPropertiesDialogTest() {
    TP::ForgetLastPosition();
    track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    track->SetName(token, L"Bass");
    arrangement->RebuildTrackStructure(token);
  }
  // The track's device, named so, names the track.
  void NameByDevice(const wchar_t* name) {
    // SetName on the track is not touched here, so the own name "Bass" stays behind the device's
    // name. The two tests on device names depend on that difference.
    auto* map = new DeviceMap();
    map->AttachChild(token, *project, nullptr);
    map->SetName(token, name);
    track->SetDeviceMap(token, map);
    track->SetUseDeviceName(token, true);
  }
  // Moves the focus on to the name field, which ends the edit of a field.
  static void Leave(const TP& dialog) { FocusOn(dialog, TP::kNameId); }

  Track* track = nullptr;
};

// Each row pairs what is typed with the text shown after leaving and the value stored after OK.
// -0.125x is read up to the x: -12.5 hundredths round to -13, shown as -0.13. L5 is shown with two
// digits as L05, and a pan text that cannot be read becomes the centre.
TEST_F(TrackPropertiesDialogTest, TypedLevelsAndPansAreNormalisedOnLeavingAndStoredAsTheTrackKeepsThem) {
  struct Case {
    const wchar_t* gain;
    const wchar_t* pan;
    std::wstring gainShown, panShown;
    int gain100, panValue;
  } cases[] = {
      {L"off", L"R150", L"Off", L"R", kMinLevel, 100},
      {L"OFF", L"L5", L"Off", L"L05", kMinLevel, -5},
      {L"20", L"l", L"12", L"L", kMaxLevel, -100},
      {L"-60", L"c", L"Off", L"C", kMinLevel, 0},
      {L"-3.255", L"30r", L"-3.26", L"R30", -326, 30},
      {L"-0.125x", L"junk", L"-0.13", L"C", -13, 0},
  };
  // The send gets a value of its own, -1000, so that a dialog writing a default over it would be
  // noticed.
  track->SetFaderControls(token, true, true, 0, -1000, 0);
  for (const Case& c : cases) {
    TP dialog(*track);
    std::wstring gainShown, panShown;
    ASSERT_EQ(Run(dialog,
                  [&] {
                    Type(dialog, TrackFaderFields::kGainId, c.gain);
                    // Each field is left before the next is typed in, as the text is normalised
                    // only when its edit ends.
                    Leave(dialog);
                    Type(dialog, TrackFaderFields::kPanId, c.pan);
                    Leave(dialog);
                    gainShown = Text(dialog, TrackFaderFields::kGainId);
                    panShown = Text(dialog, TrackFaderFields::kPanId);
                  }),
              IDOK);
    EXPECT_EQ(gainShown, c.gainShown) << c.gain;
    EXPECT_EQ(panShown, c.panShown) << c.pan;
    EXPECT_EQ(track->Properties().gain, c.gain100) << c.gain;
    EXPECT_EQ(track->Properties().pan, c.panValue) << c.pan;
    EXPECT_EQ(track->Properties().send, -1000) << "the send is never the dialog's";
  }
}

// The track starts as a group. Ticking composite clears group, ticking group clears composite, and
// the third tick makes it composite again, which is the state OK must store.
TEST_F(TrackPropertiesDialogTest, TheGroupAndCompositeRolesExcludeEachOtherAndTheSwitchesGovernTheirFields) {
  track->SetGroupTrack(token, true);
  TP dialog(*track);
  bool groupAfterComposite = true, compositeAfterGroup = true, transposeEnabledAfterTick = false;
  bool transposeEnabledAtFirst = true;
  ASSERT_EQ(Run(dialog,
                [&] {
                  transposeEnabledAtFirst = Enabled(dialog, TP::kTransposeId);
                  Tick(dialog, TP::kCompositeId);
                  groupAfterComposite = Checked(dialog, TP::kGroupId);
                  Tick(dialog, TP::kGroupId);
                  compositeAfterGroup = Checked(dialog, TP::kCompositeId);
                  Tick(dialog, TP::kCompositeId);
                  // A value field is disabled until its switch is on, so each switch is ticked
                  // before its value is typed. Of the values, -60 is stored as -48 and 250 as 200,
                  // while 40 lies inside its range and stays.
                  Tick(dialog, TP::kTransposeEnabledId);
                  transposeEnabledAfterTick = Enabled(dialog, TP::kTransposeId);
                  Type(dialog, TP::kTransposeId, L"-60");
                  Tick(dialog, TP::kTimingEnabledId);
                  Type(dialog, TP::kTimingId, L"250");
                  Tick(dialog, TP::kVelocityEnabledId);
                  Type(dialog, TP::kVelocityId, L"40");
                }),
            IDOK);
  EXPECT_FALSE(transposeEnabledAtFirst);
  EXPECT_FALSE(groupAfterComposite);
  EXPECT_FALSE(compositeAfterGroup);
  EXPECT_TRUE(transposeEnabledAfterTick);
  const TrackProperties& p = track->Properties();
  EXPECT_FALSE(p.groupTrack);
  EXPECT_TRUE(p.compositeTrack);
  EXPECT_TRUE(p.transposeEnabled);
  EXPECT_EQ(p.transpose, -48) << "held to its range";
  EXPECT_TRUE(p.randomTimingEnabled);
  EXPECT_EQ(p.randomTiming, 200);
  EXPECT_TRUE(p.randomVelocityEnabled);
  EXPECT_EQ(p.randomVelocity, 40);
}

// The first dialog types a new name and is cancelled, which must leave both name and colour alone.
// The second is closed with OK without a change, which must not turn the theme reference into a
// fixed colour.
TEST_F(TrackPropertiesDialogTest, AThemeColourShowsPlainIsKeptUnchosenAndCancelChangesNothing) {
  const ColorValue themed = ThemeColorRef(20);
  track->SetColor(token, true, themed);
  track->SetMeters(token, false, true);
  {
    TP dialog(*track);
    std::wstring meter;
    ASSERT_EQ(Run(dialog, [&] { Type(dialog, TP::kNameId, L"Dropped"); }, IDCANCEL), IDCANCEL);
    EXPECT_EQ(track->GetName(), L"Bass");
    EXPECT_EQ(track->Properties().colour, themed);
  }
  TP dialog(*track);
  int meterShown = -1;
  ASSERT_EQ(Run(dialog,
                [&] {
                  meterShown = Selection(dialog, TrackFaderFields::kMeterModeId);
                }),
            IDOK);
  // Entry 2 is the one with RMS on and peak off, matching the flags set above.
  EXPECT_EQ(meterShown, 2) << "RMS";
  EXPECT_EQ(track->Properties().colour, themed) << "an unchosen theme colour keeps following the theme";
  // The swatch shows the resolved colour while the track keeps the reference. Storing the swatch's
  // colour would cut the track off from later theme changes.
  EXPECT_EQ(dialog.SwatchColor(), ResolveThemeColor(themed));
  EXPECT_TRUE(track->Properties().rmsMeter);
  EXPECT_FALSE(track->Properties().peakMeter);
}

// The index picks the field: 0 transpose, 3 gain, 4 pan. -1 and 5 pick none here and leave the
// focus on the name, although 5 is the send in the effect track's dialog.
TEST_F(TrackPropertiesDialogTest, TheOpenersStartFieldGetsTheFocus) {
  struct Case {
    int index;
    int focused;  // 0: the dialog layer's choice, the name field
  } cases[] = {{0, TP::kTransposeId}, {3, TrackFaderFields::kGainId}, {4, TrackFaderFields::kPanId},
               {-1, TP::kNameId}, {5, TP::kNameId}};
  // Transpose and the fader controls are switched on first, because a disabled field could not
  // take the focus.
  track->SetTranspose(token, true, 0);
  track->SetFaderControls(token, true, true, 0, kMinLevel, 0);
  for (const Case& c : cases) {
    TP dialog(*track);
    dialog.startFocus = c.index;
    int focused = 0;
    ASSERT_EQ(Run(dialog, [&] { focused = GetDlgCtrlID(GetFocus()); }), IDOK);
    EXPECT_EQ(focused, c.focused) << c.index;
  }
}

// Clearing the switch unlocks the field with the device's name still in it, and OK then stores
// that text as the track's own name in place of Bass.
TEST_F(TrackPropertiesDialogTest, ADevicesNameBecomesTheTracksOwnWhenTheSwitchIsCleared) {
  NameByDevice(L"Piano Map");
  TP dialog(*track);
  std::wstring shown;
  bool enabledAtFirst = true, enabledAfter = false;
  ASSERT_EQ(Run(dialog,
                [&] {
                  shown = Text(dialog, TP::kNameId);
                  enabledAtFirst = Enabled(dialog, TP::kNameId);
                  Tick(dialog, TP::kUseDeviceNameId);
                  enabledAfter = Enabled(dialog, TP::kNameId);
                }),
            IDOK);
  EXPECT_EQ(shown, L"Piano Map");
  EXPECT_FALSE(enabledAtFirst);
  EXPECT_TRUE(enabledAfter);
  EXPECT_EQ(track->GetName(), L"Piano Map");
  EXPECT_FALSE(track->Properties().useDeviceName);
}

// The field shows Piano Map, but while the switch stays on that text is only borrowed. Writing it
// back would lose Bass, the name to return to when the device no longer names the track.
TEST_F(TrackPropertiesDialogTest, AnUnchangedOkKeepsTheOwnNameBehindTheDevicesName) {
  NameByDevice(L"Piano Map");
  // Setting up the track may itself mark the arrangement, so the mark is cleared just before the
  // dialog; what is found afterwards comes from the dialog's OK alone.
  arrangement->MarkModified(token, false);
  TP dialog(*track);
  ASSERT_EQ(Run(dialog, [] {}), IDOK);
  EXPECT_EQ(track->GetName(), L"Bass");
  EXPECT_TRUE(track->Properties().useDeviceName);
  EXPECT_FALSE(arrangement->IsModified());
}

// The track gets a plain colour, a transposition, levels, a pan and both meters, so that the
// picture covers filled and enabled fields instead of defaults.
TEST_F(TrackPropertiesDialogTest, LooksAsItsReference) {
  track->SetColor(token, true, 0x3080C0);
  track->SetTranspose(token, true, -12);
  track->SetFaderControls(token, true, true, -600, kMinLevel, -30);
  track->SetMeters(token, true, true);
  ShotComparison shot;
  ScriptedDialog<TP> dialog([&](ScriptedDialog<TP>& d) { shot = d.Shot("track_properties_dialog"); }, *track);
  // The script fills shot while this call runs, so the comparison has to come after it and only
  // when the dialog ended with OK.
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot);
}

}  // namespace
