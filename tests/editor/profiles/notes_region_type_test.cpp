/*
 * Checks the notes descriptor, which holds display settings, the last used modes and zoom levels,
 * and the actions bound to mouse clicks. Section text is loaded into a descriptor and the result
 * is read from the fields or from the saved text. Values without a usable meaning fall back in
 * three ways: numbers are held to a range, flags go off, and unknown action names leave the
 * setting as it was.
 */
#include "editor/profiles/notes_region_type.h"

#include <gtest/gtest.h>

#include "editor/profiles/region_kinds.h"
#include "tests/editor/profiles/region_section_fixture.h"

namespace {

using NotesRegionTypeTest = tarvik_test::RegionSectionTest;

constexpr const char* kDefaultNotesKeys =
    "MinHeight=0\r\nMaxHeight=9999\r\nLastHeight=0\r\nKeyboardContrast=100\r\nGhostEventOpacity=25\r\n"
    "HideMutedGhostNotes=1\r\nColorizeNotes=1\r\nHighlightOctaveLines=1\r\nHighlightLineMouseOver=0\r\n"
    "HighlightBlackKeys=1\r\nHighlightScale=1\r\nDoubleClickDelete=1\r\nPencilToolClone=1\r\n"
    "LastAuditionMode=1\r\nLastWideMode=0\r\nLastGhostMode=1\r\nLastEnableMode=0\r\nLastPianoZoomLevel=6\r\n"
    "LastDrumZoomLevel=2\r\nSelectClick=AuditionSelect\r\nSelectShiftClick=AuditionSelectAdd\r\n"
    "SelectCtrlClick=AuditionSelectToggle\r\nSelectAltClick=Audition\r\nPencilClick=AddNoteAdvance\r\n"
    "PencilShiftClick=Advance\r\nPencilCtrlClick=AddNote\r\nPencilAltClick=Audition\r\nEventAltClick=Size\r\n"
    "EventAltDblClick=SizeProp\r\n";

TEST_F(NotesRegionTypeTest, AnEmptySectionGivesTheDefaultsAndASaveWritesEveryKeyOnce) {
  NotesRegionType notes;
  LoadFrom(notes, "");
  EXPECT_EQ(Written(notes), kDefaultNotesKeys);
  // The second load uses the same descriptor and names every key it writes. A known key kept as
  // unknown too would be saved twice and show up here.
  LoadFrom(notes, kDefaultNotesKeys);
  EXPECT_EQ(Written(notes), kDefaultNotesKeys);
  EXPECT_EQ(notes.Key(), "Notes");
  EXPECT_EQ(notes.DisplayName(), L"Notes");
}

TEST_F(NotesRegionTypeTest, TheFactoryMakesItForBothKeys) {
  // Two section keys lead to the same descriptor type, so a profile may use either.
  for (const char* key : {"Notes", "PianoRoll"}) {
    const auto made = RegionTypeFactory(1, key);
    ASSERT_NE(dynamic_cast<NotesRegionType*>(made.get()), nullptr) << key;
  }
}

TEST_F(NotesRegionTypeTest, HandEditedValues) {
  struct Case {
    const char* lines;
    int contrast;
    int opacity;
    bool scale;
    int pianoLevel;
    NotesHeaderAction selectClick;
    NotesEventAction altClick;
  };
  constexpr auto kSel = NotesHeaderAction::kAuditionSelect;
  constexpr auto kSize = NotesEventAction::kSize;
  // Opacity 250 becomes 100, contrast -5 becomes 0 and zoom level 300 becomes 44. Action names
  // have to match exactly, case included: select leaves the default AuditionSelect, while Select
  // is taken. Sizes is no known name and keeps kSize.
  const Case cases[] = {
      {"GhostEventOpacity=250\r\n", 100, 100, true, 6, kSel, kSize},
      {"KeyboardContrast=-5\r\n", 0, 25, true, 6, kSel, kSize},
      {"KeyboardContrast=x\r\nGhostEventOpacity= 40%\r\n", 100, 40, true, 6, kSel, kSize},
      {"HighlightScale=yes\r\n", 100, 25, false, 6, kSel, kSize},
      {"HighlightScale=1\r\n", 100, 25, true, 6, kSel, kSize},
      {"LastPianoZoomLevel=300\r\n", 100, 25, true, 44, kSel, kSize},
      {"SelectClick=select\r\nEventAltClick=Delete\r\n", 100, 25, true, 6, kSel, NotesEventAction::kDelete},
      {"SelectClick=Select\r\nEventAltClick=Sizes\r\n", 100, 25, true, 6, NotesHeaderAction::kSelect, kSize},
      {"SelectClick=Rewind\r\nEventAltClick=\r\n", 100, 25, true, 6, NotesHeaderAction::kRewind, kSize},
  };
  for (const Case& c : cases) {
    // Each case begins with a new descriptor, so the columns a case does not touch hold the
    // defaults.
    NotesRegionType notes;
    LoadFrom(notes, c.lines);
    EXPECT_EQ(notes.keyboardContrast, c.contrast) << c.lines;
    EXPECT_EQ(notes.ghostEventOpacity, c.opacity) << c.lines;
    EXPECT_EQ(notes.highlightScale, c.scale) << c.lines;
    EXPECT_EQ(notes.lastPianoZoomLevel, c.pianoLevel) << c.lines;
    EXPECT_EQ(notes.selectClick, c.selectClick) << c.lines;
    EXPECT_EQ(notes.eventAltClick, c.altClick) << c.lines;
  }
}

TEST_F(NotesRegionTypeTest, ACloneCopiesEverySettingAndTheKeysItDoesNotKnow) {
  NotesRegionType notes;
  LoadFrom(notes,
           "MinHeight=40\r\nGhostEventOpacity=60\r\nLastWideMode=1\r\nLastDrumZoomLevel=9\r\n"
           "PencilAltClick=Rewind\r\nEventAltDblClick=None\r\nKeyColumn=3\r\n");
  const auto copy = notes.Clone();
  auto& clone = static_cast<NotesRegionType&>(*copy);
  EXPECT_EQ(Written(clone), Written(notes));
  // The clone has its own fields, so this must leave the original's 60 alone.
  clone.ghostEventOpacity = 1;
  EXPECT_EQ(notes.ghostEventOpacity, 60);
  const std::string written = Written(notes);
  // The search text runs into the next key on purpose: it proves that SelectClick directly follows
  // the drum zoom level. The next check shows in the same way that the unknown KeyColumn comes
  // straight after the last known key.
  EXPECT_NE(written.find("LastDrumZoomLevel=9\r\nSelectClick"), std::string::npos) << written;
  EXPECT_NE(written.find("EventAltDblClick=None\r\nKeyColumn=3\r\n"), std::string::npos) << written;
}

}  // namespace
