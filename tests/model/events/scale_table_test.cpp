#include "model/events/scale_table.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleTableTest, EachKeyMaskIsTheBaseMaskRotatedLeftByTheRoot) {
  scale_table::Fill();
  struct Case {
    int row, root;
    std::uint16_t mask;
  };
  const Case cases[] = {
      {2, 0, 0xAB5},    // C major
      {2, 2, 0xAD6},    // D major: D E F# G A B C#
      {3, 11, 0xAD6},   // B minor has the keys of D major
      {7, 9, 0x295},    // A minor pentatonic is C major pentatonic
      {21, 5, 0xFFF},   // chromatic at every root
      {0, 7, 0x000},    // no scale
      {22, 0, 0x000},   // past the last row
      {2, 12, 0x000},   // past the last root
  };
  for (const Case& c : cases) EXPECT_EQ(scale_table::KeyMask(c.row, c.root), c.mask) << c.row << " " << c.root;
  EXPECT_STREQ(scale_table::ScaleAt(4).shortName, L"Harm. minor");
  EXPECT_STREQ(scale_table::RootName(10), L"Bb");
}

}  // namespace
