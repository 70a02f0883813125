/*
 * Edits to a track's note map are staged on an action, performed, and taken back through the
 * arrangement's history. The action is built from the track, then given muted or solo sets and key
 * entries, and the track's map stays as it is until the action is performed. Undo has to return
 * the exact earlier state, including having no map at all. The drum map mode switch is tested
 * alongside, together with what both actions do once their track is gone.
 */
#include "actions/notes/note_map_actions.h"

#include <gtest/gtest.h>

#include "model/tracks/track.h"
#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

using NoteMapActionTest = ActionTest;

// The entry of a note; an empty one when the map keeps none.
NoteMapEntry EntryOf(const Track& track, int note) {
  const NoteMapEntry* entry = track.GetNoteMap() != nullptr ? track.GetNoteMap()->Entry(note) : nullptr;
  return entry != nullptr ? *entry : NoteMapEntry{};
}

// Comparing a whole set with this one also proves that no other note is in it.
NoteSet Only(int note) {
  NoteSet set;
  set.Set(note, true);
  return set;
}

TEST_F(NoteMapActionTest, SoloingANoteTakesItOutOfTheMutedSetAndUndoRestoresBoth) {
  Track* track = tracks[0];
  // The note is muted before the action is built, so there is a muted set for undo to return to.
  track->SetMutedNotes(token, Only(36));
  auto action = std::make_unique<SetDrumMapPropertiesAction>(token, *track);
  action->newSolo = Only(36);
  // Only the solo set is staged, with its flag raised. The muted set is left alone here, so its
  // loss of note 36 is a consequence of the solo, and undo has to reverse it as well.
  action->setSolo = true;
  Perform(std::move(action));
  EXPECT_EQ(track->GetNoteMap()->SoloNotes(), Only(36));
  EXPECT_TRUE(track->GetNoteMap()->MutedNotes().Empty());
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(track->GetNoteMap()->SoloNotes().Empty());
  EXPECT_EQ(track->GetNoteMap()->MutedNotes(), Only(36));
}

TEST_F(NoteMapActionTest, ATrackWithoutANoteMapHasNoneAfterUndo) {
  Track* track = tracks[0];
  ASSERT_EQ(track->GetNoteMap(), nullptr);
  auto action = std::make_unique<SetDrumMapPropertiesAction>(token, *track);
  EXPECT_EQ(track->GetNoteMap(), nullptr);  // building the action changes nothing
  action->newMuted = Only(38);
  action->setMuted = true;
  action->SetKeyEntry(token, 38, {4, L"Snare"});
  Perform(std::move(action));
  ASSERT_NE(track->GetNoteMap(), nullptr);
  EXPECT_EQ(track->GetNoteMap()->MutedNotes(), Only(38));
  ASSERT_TRUE(Undo());
  // Undo takes away the map that the action brought into being; an empty map left on the track
  // would not do.
  EXPECT_EQ(track->GetNoteMap(), nullptr);
  ASSERT_TRUE(Redo());
  // Redo has to create the map again, which is why it is fetched from the track anew instead of
  // being held in a pointer across the steps.
  ASSERT_NE(track->GetNoteMap(), nullptr);
  EXPECT_EQ(EntryOf(*track, 38).name, L"Snare");
}

TEST_F(NoteMapActionTest, AKeyStagedTwiceUndoesToItsFirstEntry) {
  struct Case {
    const char* name;
    std::vector<NoteMapEntry> staged;
    NoteMapEntry after;
  };
  const Case cases[] = {
      {"twice", {{5, L"Kick"}, {7, L"Kick 2"}}, {7, L"Kick 2"}},
      {"cleared", {{-1, L""}}, {-1, L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Track* track = tracks[1];
    // Both cases run on the same track, so the starting entry is written directly, outside the
    // history, before each action is built.
    track->SetNoteMapEntry(token, 36, 3, L"Bass drum");
    auto action = std::make_unique<SetDrumMapPropertiesAction>(token, *track);
    // In the first case the second staging replaces the first. Undo must still lead to mapping 3,
    // \"Bass drum\", and not to the 5, \"Kick\" staged in between.
    for (const NoteMapEntry& e : c.staged) action->SetKeyEntry(token, 36, e);
    Perform(std::move(action));
    EXPECT_EQ(EntryOf(*track, 36).mapping, c.after.mapping);
    EXPECT_EQ(EntryOf(*track, 36).name, c.after.name);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(EntryOf(*track, 36).mapping, 3);
    EXPECT_EQ(EntryOf(*track, 36).name, L"Bass drum");
  }
}

TEST_F(NoteMapActionTest, DrumMapModeSwitchesAndADeletedTrackMakesNoDifference) {
  Track* track = tracks[2];
  // The mode is switched on first because the action takes no target value: it turns the current
  // mode around.
  track->SetDrumMapMode(token, true);
  auto* mode = Perform(std::make_unique<DrumMapModeAction>(*track));
  // The name is read after the mode has already changed, so it has to describe the step taken and
  // not what a further switch would do.
  EXPECT_EQ(mode->GetName(), L"Disable drum map mode");
  EXPECT_FALSE(track->Properties().drumMapMode);
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(track->Properties().drumMapMode);
  // Redoing the mode switch keeps it in the history as a done step. With the property edit that
  // follows, two done steps refer to the track when it is deleted.
  ASSERT_TRUE(Redo());
  auto props = std::make_unique<SetDrumMapPropertiesAction>(token, *track);
  props->SetKeyEntry(token, 40, {1, L"Snare"});
  Perform(std::move(props));
  track->DeleteSelf(token);
  // Without the track both steps do nothing, and still count as steps.
  EXPECT_TRUE(Undo());
  EXPECT_TRUE(Undo());
  // With both steps undone, the first undone action is the first one in the history.
  EXPECT_EQ(arrangement->History().FirstUndone(), arrangement->History().First());
  EXPECT_TRUE(Redo());
  EXPECT_TRUE(Redo());
}

}  // namespace
