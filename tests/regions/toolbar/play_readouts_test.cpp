/*
 * Tests the toolbar's play cursor and tempo readouts, the cell geometry for a given height and
 * width function, and the sharing of digit fonts. The fixture tests insert tempo events and move
 * the play position in a real arrangement, then read back the texts the readouts give. Double
 * clicks are followed through a recording service that takes the place of the tempo properties
 * dialog. The geometry and font tests run without an editor view.
 */
#include "regions/toolbar/play_readouts.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "editor/view/commands/editor_command_services.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "tests/regions/toolbar/toolbar_fixture.h"
#include "tests/support/event_edits.h"

namespace {

using namespace tarvik_test::toolbar_id;

class PlayReadoutsTest : public tarvik_test::ToolbarTest {
 protected:
  // The service set by a test captures that test's locals by reference, so it must be cleared
  // before a later test could call it.
  ~PlayReadoutsTest() override { SetEditorCommandServices({}); }

  void PlayAt(std::int64_t position) {
    arrangement->playPosition.store(position);
    view.UpdateCursors(false);
  }
  // The position counts 65536 to a whole note, and the tempo is in ten-thousandths of a beat per
  // minute: 1200000 reads as 120.00. Inserting needs the exclusive project lock, which ends with
  // this call.
  void InsertTempo(std::int64_t position, int numerator, int denominator, std::uint32_t tempo) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* event = CreateEventOf<TempoEvent>();
    event->Set(position, static_cast<std::uint8_t>(numerator), static_cast<std::uint32_t>(denominator), tempo);
    tarvik_test::EditEvents(token, *arrangement, [&](EventEditScope& scope) { scope.Insert(event, nullptr); });
  }
};

TEST(PlayCursorGeometry, CellsFollowTheHeightAndTheDigitWidths) {
  // Each digit-font character 10 pixels wide.
  const auto width = [](std::wstring_view text) { return static_cast<std::int32_t>(10 * text.size()); };
  const PlayCursorGeometry ticks = PlayCursorGeometryFor(27, true, width);
  // m = 3, v = 8: the time ends at 110 + 1 + 8, five bar digits and two unit
  // digits follow, then a box g = 5 from the edges.
  EXPECT_EQ(ticks.x1, 119);
  EXPECT_EQ(ticks.x2, 119 + 1 + 8 + 50);
  EXPECT_EQ(ticks.x3, 178 + 1 + 8 + 20);
  EXPECT_EQ(ticks.box.x, 207 + 5);
  // The box is a square of the height less g on both sides: 27 - 2 * 5 = 17.
  EXPECT_EQ(ticks.box.width, 17);
  EXPECT_EQ(ticks.width, 212 + 17 + 5);
  // Without the ticks only the time cell is left: eleven characters of 10 pixels and v = 8, so
  // 118.
  EXPECT_EQ(PlayCursorGeometryFor(27, false, width).width, 110 + 8);
}

TEST_F(PlayReadoutsTest, ThePlayCursorCountsTheSignaturesUnitsAndCutsLongTimes) {
  InsertTempo(0, 6, 8, 1200000);
  Show({kPlayCursor, kTempo}, 800, 31);
  auto& readout = ElementOf<PlayCursorReadout>(kPlayCursor);
  // Bar 2 of 6/8 starts at three quarters of a whole note; two eighths and a
  // half later.
  PlayAt(kBar * 3 / 4 + kBar / 4 + kBar / 16);
  PlayCursorTexts texts = readout.Texts();
  EXPECT_EQ(texts.bar, L"2");
  EXPECT_EQ(texts.unit, L"3");
  EXPECT_EQ(texts.percent, 50);
  // The position is 1 1/16 whole notes, and a whole note lasts 2 seconds at 120, so 2.125 seconds
  // have passed; the third decimal is cut off, not rounded up.
  EXPECT_EQ(texts.time, L"2.12");
  // 555:33:20.00 in: only the last 11 characters.
  PlayAt(kBar * 1000000);
  EXPECT_EQ(readout.Texts().time, L"55:33:20.00");
  EXPECT_EQ(ElementOf<TempoReadout>(kTempo).Texts().signature, L"6/8");
  EXPECT_EQ(ElementOf<TempoReadout>(kTempo).Texts().tempo, L"120.00");
}

TEST_F(PlayReadoutsTest, ADoubleClickEditsTheTempoEventAtThePlayCursorOrANewOne) {
  struct Opened {
    bool isNew = false;
    std::uint32_t tempo = 0;
    int numerator = 0;
    // Starts at -1 because 0 is a position the test expects.
    std::int64_t position = -1;
  };
  std::vector<Opened> opened;
  EditorCommandServices services;
  services.tempoEventProperties = [&](EditorView&, const ObjectRef&, Event* event, bool isNew) {
    const auto& tempo = static_cast<const TempoEvent&>(*event);
    // The fields are copied during the call, so the checks further down don't depend on how long
    // the event lives.
    opened.push_back({isNew, tempo.tempo, tempo.numerator, tempo.position});
    return false;
  };
  SetEditorCommandServices(std::move(services));
  Show({kTempo}, 800, 31);
  auto& readout = ElementOf<TempoReadout>(kTempo);
  WidgetEvent press{};
  EXPECT_TRUE(readout.OnLeftDown(press));
  EXPECT_TRUE(opened.empty()) << "a single press does nothing";
  WidgetEvent doubleClick{};
  doubleClick.flags = kEventDoubleClick;
  // There is no tempo event yet, so the service gets a new one at position 0 with the defaults of
  // 120.00 and 4 beats.
  readout.OnLeftDown(doubleClick);
  InsertTempo(kBar, 3, 4, 900000);
  PlayAt(2 * kBar);
  // The play position is a bar past the inserted event, which is still the one in force there, so
  // that event is opened and not a new one.
  readout.OnLeftDown(doubleClick);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(opened[0].isNew);
  EXPECT_EQ(opened[0].tempo, 1200000u);
  EXPECT_EQ(opened[0].numerator, 4);
  EXPECT_EQ(opened[0].position, 0);
  EXPECT_FALSE(opened[1].isNew);
  EXPECT_EQ(opened[1].tempo, 900000u);
  EXPECT_EQ(readout.Texts().tempo, L"90.00");
}

// The slots belong to no object made here, so the test counts on all four being free when it
// starts.
TEST(DigitFontSlots, FourKeysShareSlotsAndAFifthBuildsItsOwnFont) {
  std::array<std::unique_ptr<DigitFontUse>, 5> uses;
  for (int i = 0; i < 5; ++i) {
    uses[static_cast<std::size_t>(i)] = std::make_unique<DigitFontUse>();
    uses[static_cast<std::size_t>(i)]->Use({20 + i, 0, 0});
  }
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(uses[static_cast<std::size_t>(i)]->IsShared()) << i;
  EXPECT_FALSE(uses[4]->IsShared());
  EXPECT_TRUE(uses[4]->HasFont());
  // A second user of a key shares its slot; a slot given back is taken again.
  DigitFontUse again;
  // Key 21 is the one uses[1] holds, so this needs no fifth slot.
  again.Use({21, 0, 0});
  EXPECT_TRUE(again.IsShared());
  uses[0].reset();
  // Key 20 had a single user, so its reset frees a slot; the same object can then change from its
  // own font to a shared one.
  uses[4]->Use({30, 0, 0});
  EXPECT_TRUE(uses[4]->IsShared());
}

}  // namespace
