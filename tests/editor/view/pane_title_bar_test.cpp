/*
 * Tests the darkening of a title bar's rows: in 16 rows it falls from 24 to 0 over rows 0 to 14,
 * giving 12 at row 7, and the bottom line is back at 24.
 */
#include "editor/view/pane_title_bar.h"

#include <gtest/gtest.h>

namespace {

TEST(PaneTitleBar, DarkestAtTheTopAndTheBottomLineAndFlatWhenThin) {
  struct Case {
    int height, row, darkening;
  };
  for (const Case& c : {Case{16, 0, 24}, Case{16, 7, 24 - 7 * 24 / 14}, Case{16, 14, 0}, Case{16, 15, 24},
                        Case{3, 0, 24}, Case{3, 1, 0}, Case{3, 2, 24},
                        // Two rows or fewer leave no room for the gradient.
                        Case{2, 0, 0}, Case{2, 1, 0}, Case{1, 0, 0}})
    EXPECT_EQ(TitleBarRowDarkening(c.row, c.height), c.darkening) << "row " << c.row << " of " << c.height;
}

}  // namespace
