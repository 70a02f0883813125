// What the Note Map dialog's OK makes of its copy of a track's map, on a
// real arrangement and its history, and which name each of its rows shows.
#include "dialogs/edit/note_map_edit.h"

#include <gtest/gtest.h>

#include "model/tracks/track.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// Applies edited copies straight to a track, without a dialog, so the tests cover the changes and
// their undo steps alone.
class NoteMapEditTest : public ArrangementTest {
 protected:
  NoteMapEditTest() {
    track = Add(0);
    arrangement->RebuildTrackStructure(token);
  }
  // Returns whether anything was performed; a copy equal to the track's present state gives false.
  bool Apply(const NoteMapFileContent& copy) { return PerformNoteMapChanges(token, *track, *arrangement, copy); }
  std::wstring NameOf(int note) const {
    const NoteMapEntry* entry = track->GetNoteMap() != nullptr ? track->GetNoteMap()->Entry(note) : nullptr;
    return entry != nullptr ? entry->name : std::wstring();
  }
  int Steps() const { return arrangement->History().Count(); }
  std::wstring LastStep() const { return arrangement->History().Last()->GetName(); }
  Track* track = nullptr;
};

TEST_F(NoteMapEditTest, NamingOneNoteIsOneStepThatUndoTakesBack) {
  // The copy is a separate value: editing it leaves the track alone until it is applied.
  NoteMapFileContent copy = NoteMapCopyOf(*track);
  copy.notes[36].name = L"Kick";
  ASSERT_TRUE(Apply(copy));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStep(), L"Customize note map");
  EXPECT_EQ(NameOf(36), L"Kick");
  EXPECT_EQ(NoteMapCopyOf(*track), copy) << "a copy taken now is what was applied";
  ASSERT_TRUE(Undo());
  // The track had no map before the step, so undo has to remove the map itself and not just blank
  // the name.
  EXPECT_EQ(track->GetNoteMap(), nullptr);
}

TEST_F(NoteMapEditTest, AnUnchangedCopyPerformsNothing) {
  // Setting the entry directly with the token adds no history step, which is why the count below
  // can be expected to stay at 0.
  track->SetNoteMapEntry(token, 40, 0x00112233, L"Snare");
  EXPECT_FALSE(Apply(NoteMapCopyOf(*track)));
  EXPECT_EQ(Steps(), 0);
}

TEST_F(NoteMapEditTest, ALoadedMapThatSwitchesTheModeIsOneStepWithTheSwitch) {
  NoteMapFileContent loaded = GmDrumKitNoteMap();
  ASSERT_TRUE(Apply(loaded));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStep(), L"Customize note map");
  EXPECT_TRUE(track->Properties().drumMapMode);
  EXPECT_EQ(NameOf(38), L"Snare Drum 1");
  // The loaded map also hides notes, so names, enabled notes and the mode all have to arrive
  // within the single step.
  EXPECT_FALSE(track->GetNoteMap()->IsEnabled(20));
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(track->Properties().drumMapMode);
  EXPECT_EQ(track->GetNoteMap(), nullptr);
}

TEST_F(NoteMapEditTest, AModeChangeAloneIsTheSwitchByItsOwnName) {
  // Each pass sets the starting mode directly, which adds no step, and then applies a copy that
  // differs only in the mode. Two passes therefore leave two steps, each named after the switch
  // instead of the map.
  for (bool before : {false, true}) {
    track->SetDrumMapMode(token, before);
    NoteMapFileContent loaded = NoteMapCopyOf(*track);
    loaded.drumMapMode = !before;
    ASSERT_TRUE(Apply(loaded));
    EXPECT_EQ(LastStep(), before ? L"Disable drum map mode" : L"Enable drum map mode");
    EXPECT_EQ(track->Properties().drumMapMode, !before);
  }
  EXPECT_EQ(Steps(), 2);
}

TEST_F(NoteMapEditTest, HiddenNotesLoseTheirSoloAndMuteUntilUndo) {
  track->SetSoloNotes(token, NoteSet::Of({36, 60}));
  track->SetMutedNotes(token, NoteSet::Of({38, 61}));
  NoteMapFileContent copy = NoteMapCopyOf(*track);
  // Note 60 is soloed and note 61 muted. Hiding both leaves only 36 soloed and 38 muted, and undo
  // must bring back the full sets, not just the enabled flags.
  copy.notes[60].enabled = copy.notes[61].enabled = false;
  ASSERT_TRUE(Apply(copy));
  EXPECT_EQ(track->GetNoteMap()->SoloNotes(), NoteSet::Of({36}));
  EXPECT_EQ(track->GetNoteMap()->MutedNotes(), NoteSet::Of({38}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(track->GetNoteMap()->SoloNotes(), NoteSet::Of({36, 60}));
  EXPECT_EQ(track->GetNoteMap()->MutedNotes(), NoteSet::Of({38, 61}));
}

// A note's own name wins and is not dimmed. Without one, a name from the given defaults shows
// dimmed: 38 reads "Device snare". With no defaults given, drum mode supplies its dimmed name,
// "Snare Drum 1" for 38, while outside drum mode the row stays empty.
TEST(NoteRowNames, OwnNamesThenDefaultNamesThenDrumNames) {
  NoteMapFileContent map;
  map.notes[36].name = L"Kick";
  NoteNames defaults;
  defaults[38] = L"Device snare";
  struct Case {
    int note;
    bool drumMode;
    bool withDefaults;
    const wchar_t* text;
    bool dimmed;
  } cases[] = {
      {36, true, true, L"Kick", false},          {38, false, true, L"Device snare", true},
      {38, true, false, L"Snare Drum 1", true},  {38, false, false, L"", false},
      {39, true, true, L"", true},               {90, true, false, L"", true},
  };
  for (const Case& c : cases) {
    map.drumMapMode = c.drumMode;
    const NoteRowName name = NoteRowNameOf(map, c.note, c.withDefaults ? &defaults : nullptr);
    EXPECT_EQ(name.text, c.text) << c.note << " " << c.drumMode << c.withDefaults;
    // Dimming is compared only for rows with text, so the flags in the table's empty-text cases
    // are not checked.
    if (!name.text.empty()) {
      EXPECT_EQ(name.dimmed, c.dimmed) << c.note;
    }
  }
}

}  // namespace
