// The Track Tags dialog's renumbering of the tracks' masks and the states
// a tag shows for the tracks of a tree.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/properties/tag_masks.h"

namespace {

TEST(TagMasks, AddingCopyingDeletingAndMovingRenumberEveryMask) {
  struct Case {
    const char* what;
    std::uint32_t (*op)(std::uint32_t, int);
    std::uint32_t mask;
    int at;
    std::uint32_t result;
  } cases[] = {
      {"delete tag 0 of 0b110", &DeleteTagBit, 0b110, 0, 0b11},
      {"delete tag 1 of 0b111", &DeleteTagBit, 0b111, 1, 0b11},
      {"delete the last tag", &DeleteTagBit, 0x80000001u, 31, 0x1},
      {"insert at 0", &InsertTagBit, 0b101, 0, 0b1010},
      {"insert at 1", &InsertTagBit, 0b101, 1, 0b1001},
      {"insert past the bits", &InsertTagBit, 0b101, 3, 0b101},
      {"copy tag 1 to 2", &CopyTagBit, 0b010, 2, 0b110},
      {"copy tag 0 to 1", &CopyTagBit, 0b101, 1, 0b1011},
      {"copy of an uncarried tag", &CopyTagBit, 0b001, 2, 0b001},
      {"insert at 31 drops nothing below", &InsertTagBit, 0x40000000u, 31, 0x40000000u},
  };
  for (const Case& c : cases) EXPECT_EQ(c.op(c.mask, c.at), c.result) << c.what;
  EXPECT_EQ(SwapTagBits(0b01, 0, 1), 0b10u) << "move tag 0 down";
  EXPECT_EQ(SwapTagBits(0b11, 0, 1), 0b11u);
  EXPECT_EQ(SwapTagBits(0x80000000u, 30, 31), 0x40000000u);
}

TEST(TagMasks, ATagShowsItsTracksAndTheTracksItIncludes) {
  // Group G (tag 0) with child A, A's parameter track, and child B; then a
  // top-level track T with a parameter track; then a lone parameter track
  // at top level after an untagged track.
  const std::vector<TaggedTrackRow> rows = {
      {1, 0b1, 0, false},  // G
      {2, 0b0, 1, false},  // A
      {3, 0b0, 2, true},   // A's parameters
      {4, 0b0, 1, true},   // G's parameters, after A's subtree
      {5, 0b0, 0, false},  // T
      {6, 0b0, 1, true},   // T's parameters
      {7, 0b1, 0, false},  // U, tagged
      {8, 0b0, 1, true},   // U's parameters
      {9, 0b0, 1, true},   // and more of them
      {10, 0b0, 1, false}, // U's child
      {11, 0b0, 1, true},  // a parameter track after that child
  };
  using S = std::vector<TagState>;
  EXPECT_EQ(TagStatesOf(rows, 0, true), (S{kTagOn, kTagIncluded, kTagIncluded, kTagIncluded, kTagOff, kTagOff, kTagOn,
                                          kTagIncluded, kTagIncluded, kTagIncluded, kTagIncluded}));
  // Without child tracks only the parameter tracks right below a tagged
  // track count, as long as nothing deeper came between.
  EXPECT_EQ(TagStatesOf(rows, 0, false), (S{kTagOn, kTagOff, kTagOff, kTagOff, kTagOff, kTagOff, kTagOn, kTagIncluded,
                                           kTagIncluded, kTagOff, kTagIncluded}));
  EXPECT_EQ(TagStatesOf(rows, 1, true), S(rows.size(), kTagOff));
  EXPECT_EQ(TagStatesOf(rows, -1, true), S(rows.size(), kTagOff));
}

}  // namespace
