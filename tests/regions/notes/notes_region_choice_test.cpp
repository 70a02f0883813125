/*
 * Checks how a Notes region descriptor is read into a plain choice and written back.
 * NotesRegionChoiceOf copies the descriptor, a test changes the copy, and StoreNotesRegionChoice
 * stores it and returns how many Changed signals it emitted. A SignalProbe on the region counts
 * the same signals separately, so the returned number is held against the real emissions.
 * Out-of-range values go in on purpose, to fix how storing corrects them.
 */
#include "regions/notes/notes_region_choice.h"

#include <gtest/gtest.h>

#include "editor/profiles/notes_region_type.h"
#include "tests/support/model_fixtures.h"

namespace {

TEST(NotesRegionChoice, ShowsTheDescriptorAndAnUnchangedAnswerEmitsNothing) {
  NotesRegionType region;
  const NotesRegionChoice choice = NotesRegionChoiceOf(region);
  EXPECT_EQ(choice.keyboardContrast, 100);
  EXPECT_EQ(choice.ghostEventOpacity, 25);
  EXPECT_EQ(choice.actions[0], static_cast<int>(NotesHeaderAction::kAuditionSelect));
  EXPECT_EQ(choice.actions[9], static_cast<int>(NotesEventAction::kSizeProp));
  EXPECT_EQ(NotesHeaderActionTexts()[9], L"Add note and advance");
  EXPECT_EQ(NotesEventActionTexts().size(), 5u);
  tarvik_test::SignalProbe changed(region.Changed);
  EXPECT_EQ(StoreNotesRegionChoice(region, choice), 0);
  EXPECT_EQ(changed.count, 0);
}

TEST(NotesRegionChoice, EachChangedLookEmitsOnceAndClicksEmitNothing) {
  struct Case {
    const char* name;
    void (*change)(NotesRegionChoice&);
    int emits;
  };
  // Max below min emits three times: minimum 80, maximum 50, then the maximum raised to 80.
  // Contrast 250 is held to 100, which the region already has, so nothing is emitted.
  const Case cases[] = {
      {"min above last", [](NotesRegionChoice& c) { c.minHeight = 80; }, 1},
      {"max below min", [](NotesRegionChoice& c) { c.minHeight = 80; c.maxHeight = 50; }, 3},
      {"contrast 250", [](NotesRegionChoice& c) { c.keyboardContrast = 250; }, 0},
      {"opacity and two looks", [](NotesRegionChoice& c) { c.ghostEventOpacity = 60; c.looks[0] = false; c.looks[5] = false; }, 3},
      {"clicks and actions", [](NotesRegionChoice& c) { c.doubleClickDelete = false; c.actions[3] = 13; c.actions[8] = -1; }, 0},
  };
  for (const Case& c : cases) {
    // A fresh region for each case keeps stored values from turning a later change into no change.
    NotesRegionType region;
    NotesRegionChoice choice = NotesRegionChoiceOf(region);
    c.change(choice);
    tarvik_test::SignalProbe changed(region.Changed);
    EXPECT_EQ(StoreNotesRegionChoice(region, choice), c.emits) << c.name;
    EXPECT_EQ(changed.count, c.emits) << c.name;
  }
  NotesRegionType region;
  NotesRegionChoice choice = NotesRegionChoiceOf(region);
  choice.minHeight = 80;
  choice.maxHeight = 50;
  choice.keyboardContrast = 250;
  // Header action 13 is kRewind. For the note actions, both -1 and an index past the five entries
  // are stored as kNone.
  choice.actions[3] = 13;
  choice.actions[8] = -1;
  choice.actions[9] = 7;  // past the note actions
  StoreNotesRegionChoice(region, choice);
  EXPECT_EQ(region.minHeight, 80);
  EXPECT_EQ(region.maxHeight, 80);
  EXPECT_EQ(region.lastHeight, 50);  // lowered with the maximum, never raised back
  EXPECT_EQ(region.keyboardContrast, 100);
  EXPECT_EQ(region.selectAltClick, NotesHeaderAction::kRewind);
  EXPECT_EQ(region.eventAltClick, NotesEventAction::kNone);
  EXPECT_EQ(region.eventAltDblClick, NotesEventAction::kNone);
}

}  // namespace
