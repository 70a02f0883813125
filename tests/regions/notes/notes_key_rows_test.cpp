// The Notes pane's header buttons and drum rows: the mode buttons flip
// their modes into the descriptor, and each click on a drum row's enable,
// solo or mute button is one undoable change of the track's note map.
#include <gtest/gtest.h>

#include "actions/notes/note_map_actions.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "model/sequences/undo_history.h"
#include "tests/regions/notes/notes_pane_fixture.h"

namespace {

TEST(KeyRowToggles, EachClickMakesTheSetAndTheNameFromTheStateBefore) {
  struct Case {
    KeyRowButton button;
    NoteSet before;
    bool shift;
    NoteSet after;
    const wchar_t* name;
  };
  const Case cases[] = {
      {KeyRowButton::kEnable, NoteSet::Of({36, 38}), false, NoteSet::Of({38}), L"Disable note"},
      {KeyRowButton::kEnable, NoteSet::Of({38}), false, NoteSet::Of({36, 38}), L"Enable note"},
      {KeyRowButton::kSolo, NoteSet{}, false, NoteSet::Of({36}), L"Toggle note solo on"},
      {KeyRowButton::kSolo, NoteSet::Of({36, 42}), false, NoteSet::Of({42}), L"Toggle note solo off"},
      // Shift: the note alone, or nothing when it had the property.
      {KeyRowButton::kSolo, NoteSet::Of({42}), true, NoteSet::Of({36}), L"Toggle note solo on"},
      {KeyRowButton::kSolo, NoteSet::Of({36}), true, NoteSet{}, L"Toggle note solo off"},
      {KeyRowButton::kMute, NoteSet::Of({36, 42}), true, NoteSet{}, L"Toggle note mute off"},
      {KeyRowButton::kMute, NoteSet{}, false, NoteSet::Of({36}), L"Toggle note mute on"},
  };
  for (const Case& c : cases) {
    const DrumMapToggle toggle = ToggleNote(c.button, c.before, 36, c.shift);
    EXPECT_EQ(toggle.after, c.after) << static_cast<int>(c.button) << " " << c.shift;
    EXPECT_EQ(toggle.name, c.name);
  }
}

TEST(KeyRowToggles, MuteButtonsShowMutedSilencedOrNeither) {
  NoteMap map;
  EXPECT_EQ(MuteLookOf(nullptr, 36), KeyRowMuteLook::kNeither);
  EXPECT_EQ(MuteLookOf(&map, 36), KeyRowMuteLook::kNeither);
  map.SetSoloNotes(NoteSet::Of({38}));
  map.SetMutedNotes(NoteSet::Of({40}));
  EXPECT_EQ(MuteLookOf(&map, 36), KeyRowMuteLook::kSilenced);
  EXPECT_EQ(MuteLookOf(&map, 38), KeyRowMuteLook::kNeither);
  EXPECT_EQ(MuteLookOf(&map, 40), KeyRowMuteLook::kMuted);
}

TEST_F(NotesRegionTest, ModeButtonsFlipTheirModesIntoTheDescriptor) {
  AddNote(60, 0, 100);
  Show(false);
  NotesRegion& pane = Pane();
  NotesHeaderButtons& buttons = pane.HeaderButtons();
  EXPECT_EQ(buttons.Button(NotesHeaderButton::kNoteMapMenu).id, 65703);
  EXPECT_EQ(buttons.Button(NotesHeaderButton::kEnable).id, 65707);
  // The defaults: audition and ghost on, wide and enable off.
  EXPECT_TRUE(buttons.Button(NotesHeaderButton::kAudition).IsHighlighted());
  EXPECT_FALSE(buttons.Button(NotesHeaderButton::kWide).IsHighlighted());
  struct Case {
    NotesHeaderButton button;
    bool NotesRegionType::*setting;
    bool (NotesRegion::*mode)() const noexcept;
  };
  const Case cases[] = {
      {NotesHeaderButton::kAudition, &NotesRegionType::lastAuditionMode, &NotesRegion::AuditionMode},
      {NotesHeaderButton::kWide, &NotesRegionType::lastWideMode, &NotesRegion::WideMode},
      {NotesHeaderButton::kGhost, &NotesRegionType::lastGhostMode, &NotesRegion::GhostMode},
      {NotesHeaderButton::kEnable, &NotesRegionType::lastEnableMode, &NotesRegion::EnableMode},
  };
  for (const Case& c : cases) {
    const bool before = (pane.*c.mode)();
    ClickHeaderButton(c.button);
    EXPECT_EQ((pane.*c.mode)(), !before) << static_cast<int>(c.button);
    EXPECT_EQ(Settings().*c.setting, !before);
    EXPECT_EQ(buttons.Button(c.button).IsHighlighted(), !before);
  }
  // Wide notes are at least as wide as they are high, and 12 pixels.
  ASSERT_TRUE(pane.WideMode());
  EXPECT_EQ(pane.Metrics().noteHeight, 9);
  EXPECT_EQ(pane.Metrics().minNoteWidth, 12);
  // The menu button changes no mode.
  ClickHeaderButton(NotesHeaderButton::kNoteMapMenu);
  EXPECT_TRUE(pane.WideMode());
}

TEST_F(NotesRegionTest, AnAppearanceChangeLaysTheHeaderOutAnew) {
  Signal appearance;
  int buttonSize = NotesRegion::kDefaultButtonSize;
  EditorViewServices services;
  services.appearanceChanged = &appearance;
  SetEditorViewServices(services);
  TimelineServices timeline;
  timeline.buttonSize = [&] { return buttonSize; };
  SetTimelineServices(std::move(timeline));
  Show(false);
  const int before = Pane().GridPanel().RectRef().width;
  buttonSize = 30;
  appearance.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(Pane().GridPanel().RectRef().width, GridButtonPanel::WidthFor(30));
  EXPECT_NE(Pane().GridPanel().RectRef().width, before);
  view.SetShown(false);
  SetEditorViewServices({});
  SetTimelineServices({});
}

class DrumRowsTest : public NotesRegionTest {
 protected:
  void SetUp() override {
    SetNoteMap(NoteSet::Of({36, 38, 42}), true);
    AddNote(36, 0, 100);
    Show(true);
  }
  KeyRow& Row(int index) { return const_cast<KeyRow&>(*Pane().KeyRows().at(static_cast<std::size_t>(index))); }
  ButtonControl& ButtonOf(int index, KeyRowButton which) {
    return const_cast<ButtonControl&>(Row(index).Button(which));
  }
  const NoteMap& Map() { return *track->GetNoteMap(); }
};

TEST_F(DrumRowsTest, EachDrumRowHasItsButtonsAndEnableShowsOnlyInTheEnableMode) {
  NotesRegion& pane = Pane();
  ASSERT_TRUE(pane.DrumMode());
  ASSERT_EQ(pane.KeyRows().size(), 3u);
  EXPECT_EQ(pane.KeyColumn().Parent(), &pane);
  EXPECT_EQ(Row(0).Button(KeyRowButton::kSolo).id, 65709);
  EXPECT_TRUE(Row(0).ShowsSoloAndMute());
  EXPECT_EQ(Row(0).Button(KeyRowButton::kEnable).Parent(), nullptr);
  // The rows follow the rows' pitch inside the key column.
  EXPECT_EQ(Row(1).RectRef().y, 1 + pane.Metrics().Pitch());
  EXPECT_EQ(Row(1).RectRef().height, pane.Metrics().rowHeight);

  ClickHeaderButton(NotesHeaderButton::kEnable);
  ASSERT_EQ(pane.KeyRows().size(), 128u);
  EXPECT_EQ(Row(0).Button(KeyRowButton::kEnable).Parent(), &Row(0));
  // Note 127 is disabled: its enable button is up; note 42's is pressed.
  EXPECT_FALSE(Row(0).Button(KeyRowButton::kEnable).IsHighlighted());
  EXPECT_TRUE(Row(127 - 42).Button(KeyRowButton::kEnable).IsHighlighted());
  // Back in piano mode the rows go.
  SetNoteMap(NoteSet::Of({36}), false);
  pane.Rebuild();
  EXPECT_TRUE(pane.KeyRows().empty());
  EXPECT_EQ(pane.KeyColumn().Parent(), nullptr);
}

TEST_F(DrumRowsTest, AClickIsOneUndoableNoteMapChangeAndTheOtherRowsFollow) {
  const std::int32_t before = sequence->History().Count();
  // Rows from the top: 42, 38, 36.
  Click(ButtonOf(2, KeyRowButton::kSolo));
  ASSERT_EQ(sequence->History().Count(), before + 1);
  const auto* action = dynamic_cast<SetDrumMapPropertiesAction*>(sequence->History().Last());
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->GetName(), L"Toggle note solo on");
  EXPECT_EQ(Map().SoloNotes(), NoteSet::Of({36}));
  // The note map's signal reaches the rows: the others are silenced.
  EXPECT_TRUE(Row(2).Button(KeyRowButton::kSolo).IsHighlighted());
  EXPECT_TRUE(Row(0).Button(KeyRowButton::kMute).IsHighlighted());
  EXPECT_FALSE(Row(2).Button(KeyRowButton::kMute).IsHighlighted());

  // Shift on another note solos it alone; Shift on it again clears all.
  Click(ButtonOf(0, KeyRowButton::kSolo), kEventShift);
  EXPECT_EQ(Map().SoloNotes(), NoteSet::Of({42}));
  Click(ButtonOf(0, KeyRowButton::kSolo), kEventShift);
  EXPECT_TRUE(Map().SoloNotes().Empty());
  EXPECT_EQ(sequence->History().Last()->GetName(), L"Toggle note solo off");

  Click(ButtonOf(1, KeyRowButton::kMute));
  EXPECT_EQ(Map().MutedNotes(), NoteSet::Of({38}));
  EXPECT_TRUE(Row(1).Button(KeyRowButton::kMute).IsHighlighted());
  // Undo gives the whole set back.
  ASSERT_TRUE(sequence->History().Undo());
  SignalQueue::DeliverPending();
  EXPECT_TRUE(Map().MutedNotes().Empty());
  EXPECT_FALSE(Row(1).Button(KeyRowButton::kMute).IsHighlighted());

  // Disabling a note rebuilds the rows without it.
  ClickHeaderButton(NotesHeaderButton::kEnable);
  Click(ButtonOf(127 - 42, KeyRowButton::kEnable));
  EXPECT_EQ(sequence->History().Last()->GetName(), L"Disable note");
  ClickHeaderButton(NotesHeaderButton::kEnable);
  EXPECT_EQ(Pane().Rows().count, 2);
}

TEST_F(DrumRowsTest, ANarrowRowShowsNoSoloOrMute) {
  KeyRow& row = Row(0);
  const int b = std::min(row.RectRef().height, NotesRegion::kDefaultButtonSize);
  row.SetRect({0, 1, 4 * b, row.RectRef().height});
  EXPECT_FALSE(row.ShowsSoloAndMute());
  row.SetRect({0, 1, 4 * b + 1, row.RectRef().height});
  EXPECT_TRUE(row.ShowsSoloAndMute());
}

}  // namespace
