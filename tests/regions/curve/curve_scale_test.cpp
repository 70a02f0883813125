// The Curve pane's rows and its scales by parameter kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/devices/parameter.h"
#include "regions/curve/curve_scale.h"

namespace {

// Checks the arithmetic between curve values and pixel rows, and the rows, labels and highlight
// that BuildCurveScale makes from a description of a parameter. No pane or model is needed: the
// tests pass plain numbers, and this helper fills in a controller's usual range of 0 to 127 where
// a case gives none.
CurveScaleSource Kind(std::uint8_t kind, int from = 0, int to = 127, int defaultValue = 0, int steps = 128) {
  return {kind, from, to, defaultValue, 0, steps};
}

TEST(CurveScaleTest, ValuesAndRowsMapBothWaysWithFullScaleOnTop) {
  struct Case {
    int h;
    std::uint32_t value;
    int row;
  } cases[] = {
      {2, kFullCurveValue, 0}, {2, 0, 1},
      {100, kFullCurveValue, 0}, {100, kFullCurveValue / 2, 50}, {100, 0, 99},
      {1000, kFullCurveValue, 0}, {1000, kFullCurveValue / 4, 750}, {1000, 0, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("h " + std::to_string(c.h) + " row " + std::to_string(c.row));
    // Rows are counted up from the bottom and fractions dropped: a quarter of 999 is 249.75, so
    // the value sits 249 rows above row 999, at row 750.
    EXPECT_EQ(CurveRowOfValue(c.value, c.h), c.row);
    // A row's value must lead back to that same row; a value rounded slightly too low would land
    // one row further down.
    EXPECT_EQ(CurveRowOfValue(CurveValueAtRow(c.row, c.h), c.h), c.row);
  }
  EXPECT_EQ(CurveValueAtRow(0, 100), kFullCurveValue);
  // Rows outside the pane are clamped to its ends, so a drag that leaves it stays within 0 and
  // full scale.
  EXPECT_EQ(CurveValueAtRow(-20, 100), kFullCurveValue);
  EXPECT_EQ(CurveValueAtRow(500, 100), 0u);
  // A pane of one row or none divides by one.
  EXPECT_EQ(CurveValueAtRow(0, 1), 0u);
  EXPECT_EQ(CurveValueAtRow(0, 0), 0u);
}

TEST(CurveScaleTest, EachKindLabelsItsRows) {
  struct Case {
    const char* name;
    CurveScaleSource source;
    int h;
    std::vector<int> rows;
    std::vector<std::wstring> labels;
    int highlighted;
  } cases[] = {
      {"level", Kind(parameter_kind::kLevel), 100, {0, 20, 36, 49, 74, 99},
       {L"0", L"-6", L"-12", L"-18", L"-36", L"-Inf"}, -1},
      // 30 rows or less: rows without labels.
      {"send, low", Kind(parameter_kind::kSend), 30, {0, 14, 29}, {L"", L"", L""}, -1},
      {"pan", Kind(parameter_kind::kPan), 100, {0, 24, 49, 74, 99}, {L"L", L"", L"C", L"", L"R"}, 2},
      {"pan, 20 rows", Kind(parameter_kind::kPan), 20, {0, 19}, {L"", L""}, -1},
      {"continuous", Kind(parameter_kind::kPlugin, 0, 0, 0, 1), 100, {0, 24, 49, 74, 99},
       {L"1.00", L"0.75", L"0.50", L"0.25", L"0.00"}, -1},
      // A controller whose default is its minimum highlights the bottom row.
      {"controller", Kind(parameter_kind::kControlChange, 0, 127, 0), 100,
       {99, 86, 74, 61, 49, 36, 24, 11, 0},
       {L"0", L"", L"32", L"", L"64", L"", L"96", L"", L"127"}, 0},
      {"pitch bend", Kind(parameter_kind::kPitchBend, -8192, 8191, 0, 16384), 100,
       {99, 87, 74, 62, 49, 37, 24, 12, 0},
       {L"-8192", L"", L"-4096", L"", L"0", L"", L"4096", L"", L"8191"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ValueScale scale = BuildCurveScale(c.source, c.h, c.h);
    EXPECT_EQ(scale.rows, c.rows);
    EXPECT_EQ(scale.labels, c.labels);
    // The highlight is an index into the rows, not a row number, with -1 for none: pan's 2 is row
    // 49, labelled C, and the controller's 0 is row 99, as its list starts at the bottom.
    EXPECT_EQ(scale.highlighted, c.highlighted);
  }
}

}  // namespace
