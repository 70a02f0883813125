#include "regions/toolbar/position_readouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/painter/painter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "regions/toolbar/position_parts.h"
#include "regions/toolbar/readout_layout.h"
#include "tests/regions/toolbar/toolbar_fixture.h"
#include "tests/support/event_edits.h"

namespace {

using tarvik_test::ToolbarTest;
using namespace tarvik_test::toolbar_id;

constexpr std::int64_t kWhole = 65536;

// The cells' texts in order, a faded one marked with "~".
std::vector<std::wstring> Texts(const ReadoutLayout& layout) {
  std::vector<std::wstring> texts;
  for (const ReadoutCell& cell : layout.cells) texts.push_back((cell.faded ? L"~" : L"") + cell.text);
  return texts;
}

TEST(PositionParts, BarsUnitsAndPercentOfAPosition) {
  struct Case {
    std::int64_t position;
    int unitsPerWhole;
    PositionParts expected;
  };
  const Case cases[] = {
      {2 * kWhole, 16, {3, 1, 0, true}},                    // the start of bar 3 on a sixteenth grid
      {2 * kWhole + kWhole / 16, 16, {3, 2, 0, true}},      // one sixteenth later
      {2 * kWhole + kWhole / 32, 16, {3, 1, 50, false}},    // half-way into it
      {kWhole + kWhole / 2, 1, {2, 1, 50, false}},          // the Bar grid counts whole notes
      {kWhole / 4 * 3, 4, {1, 4, 0, true}},
      // A grid that names no note value (a code beyond 1/128) is not a
      // division by zero: whole notes are counted.
      {kWhole + kWhole / 4, 0, {2, 1, 25, false}},
  };
  for (const Case& c : cases) {
    const PositionParts parts = DecomposePosition(nullptr, c.position, c.unitsPerWhole);
    EXPECT_EQ(parts.bar, c.expected.bar) << c.position;
    EXPECT_EQ(parts.unit, c.expected.unit) << c.position;
    EXPECT_EQ(parts.percent, c.expected.percent) << c.position;
    EXPECT_EQ(parts.onUnit, c.expected.onUnit) << c.position;
  }
  EXPECT_EQ(GridUnitsPerWhole(0), 1);
  EXPECT_EQ(GridUnitsPerWhole(4), 16);
  EXPECT_EQ(GridUnitsPerWhole(0x24), 16);  // triplets keep the note value
  EXPECT_EQ(GridUnitsPerWhole(8), 0);
}

using PositionReadoutsTest = ToolbarTest;

TEST_F(PositionReadoutsTest, SixEightCountsEighthsInTheRangeAndTheGridInTheMouseReadout) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* sixEight = CreateEventOf<TempoEvent>();
    sixEight->Set(0, 6, 8, 500000);
    tarvik_test::EditEvents(token, *arrangement, [&](EventEditScope& scope) { scope.Insert(sixEight, nullptr); });
  }
  // Bar 2 of 6/8 starts at three quarters of a whole note; an eighth later.
  const std::int64_t position = kWhole * 3 / 4 + kWhole / 8;
  EXPECT_EQ(SignatureUnitsPerWhole(arrangement.get(), position), 8);
  const PositionParts range = DecomposePosition(arrangement.get(), position, 8);
  EXPECT_EQ(range.bar, 2);
  EXPECT_EQ(range.unit, 2);
  const PositionParts mouse = DecomposePosition(arrangement.get(), position, 16);
  EXPECT_EQ(mouse.unit, 3);
}

TEST_F(PositionReadoutsTest, TheMouseReadoutShowsThePointerOnTheGrid) {
  Show({kMouse}, 800, 31);
  view.SetGrid(20);  // 1/16
  auto& readout = ElementOf<MouseCursorReadout>(kMouse);
  EXPECT_EQ(Texts(readout.Layout()), std::vector<std::wstring>{}) << "no pointer, no text";
  view.SetHoverTime(2 * kWhole);
  EXPECT_EQ(Texts(readout.Layout()), (std::vector<std::wstring>{L"3", L"1", L"/16", L"~0%"}));
  view.SetHoverTime(2 * kWhole + kWhole / 16 + kWhole / 64);
  EXPECT_EQ(Texts(readout.Layout()), (std::vector<std::wstring>{L"3", L"2", L"/16", L"25%"}));
  // Texts measure 6 pixels a character: the cells lie side by side.
  const ReadoutLayout layout = readout.Layout();
  EXPECT_EQ(layout.cells[0].area.x, 4);
  EXPECT_EQ(layout.cells[0].area.width, 30);
  EXPECT_EQ(layout.cells[1].area.x, 30 + 11);
  EXPECT_EQ(layout.cells[2].area.x, 30 + 11 + 18);
  EXPECT_EQ(layout.cells[3].area.x, 30 + 18 + 24 + 18);
  EXPECT_EQ(ElementOf<Widget>(kMouse).RectRef().width, 30 + 18 + 24 + 18 + 22);
}

TEST(ReadoutLayout, OneLineBelowTwiceTheFontHeightAndTwoLinesFromIt) {
  const ReadoutWidths widths{30, 12, 0, 18};
  ReadoutValue start;
  start.parts = {1, 1, 0, true};
  ReadoutValue end;
  end.parts = {2, 3, 0, true};
  for (const auto& [height, twoLines] : {std::pair{30, false}, std::pair{32, true}}) {
    const ReadoutLayout layout = RangeReadoutLayout({200, height}, 16, widths, true, true, &start, &end);
    ASSERT_EQ(layout.cells.size(), 6u);
    const ReadoutCell& endBar = layout.cells[3];
    EXPECT_EQ(endBar.text, L"2");
    // Side by side the end starts in the right half; stacked it starts at
    // the left on the second line, at the band's bottom.
    EXPECT_EQ(endBar.area.x, twoLines ? 4 : 105) << height;
    EXPECT_EQ((endBar.align & kTextAlignBottom) != 0, twoLines) << height;
  }
}

TEST_F(PositionReadoutsTest, RangeReadoutsFadeWhatIsNotInUse) {
  Show({kLoopTime, kPunchTime, 65750}, 800, 31);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetPunchRange(token, kWhole, 2 * kWhole);
    arrangement->SetPunchInEnabled(token, true);
    arrangement->SetLoopRange(token, kWhole, kWhole);
  }
  struct Case {
    std::int32_t id;
    std::vector<std::wstring> texts;
    int background;  // 4 unused, 5 in use
  };
  const Case cases[] = {
      // Loop off: both ends faded.
      {kLoopTime, {L"~2", L"~1", L"~0%", L"~2", L"~1", L"~0%"}, 4},
      // Punch-in on, punch-out off: the start normal, the end faded.
      {kPunchTime, {L"2", L"1", L"~0%", L"~3", L"~1", L"~0%"}, 5},
      // No segment: both faded.
      {65750, {L"~1", L"~1", L"~0%", L"~1", L"~1", L"~0%"}, 4},
  };
  for (const Case& c : cases) {
    const ReadoutLayout layout = ElementOf<RangeReadout>(c.id).Layout();
    EXPECT_EQ(Texts(layout), c.texts) << c.id;
    EXPECT_EQ(layout.fills.at(0).shade, c.background) << c.id;
  }
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetLoopEnabled(token, true);
    arrangement->SetSelectionStart(token, kWhole);
    arrangement->SetSelectionEnd(token, kWhole);
  }
  // A loop and a segment of no length: the end faded.
  EXPECT_EQ(Texts(ElementOf<RangeReadout>(kLoopTime).Layout()),
            (std::vector<std::wstring>{L"2", L"1", L"~0%", L"~2", L"~1", L"~0%"}));
  EXPECT_EQ(Texts(ElementOf<RangeReadout>(65750).Layout()),
            (std::vector<std::wstring>{L"2", L"1", L"~0%", L"~2", L"~1", L"~0%"}));
}

}  // namespace
