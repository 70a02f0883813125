// The path bar's segments: one per ancestor of the shown folder, ending at
// the top-level folder or where a path cannot go up any further.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/browser/path_bar.h"

namespace {

std::int32_t EightPerCharacter(std::wstring_view text) { return 8 * std::int32_t(text.size()); }

TEST(PathBarTest, EachAncestorEndsWhereItsTextEnds) {
  const struct {
    const wchar_t* shown;
    std::vector<std::int32_t> widths;
  } cases[] = {
      {L"C:\\Music\\Drums", {10 + 8 * 8, 10 + 3 * 8}},  // "C:\Music", "C:\"
      {L"C:\\", {}},
      {L"\\\\server\\share\\Loops", {10 + 8 * 14}},  // the share is top-level
      // Paths whose parent is empty or themselves end the walk.
      {L"abc:", {}},
      {L"C:\\a:b", {10 + 5 * 8}},            // "C:\a:", whose parent is itself
      {L"C:/Music/Drums", {10 + 9 * 8}},  // "C:/Music/", likewise
  };
  for (const auto& c : cases) EXPECT_EQ(MeasurePathBar(c.shown, 10, EightPerCharacter), c.widths) << c.shown;
}

TEST(PathBarTest, PointingPicksTheFarthestAncestorWhoseTextReachesPast) {
  const std::vector<std::int32_t> widths{74, 34};  // "C:\Music", "C:\"
  const struct {
    std::int32_t x, segment;
  } cases[] = {{5, 1}, {33, 1}, {34, 0}, {73, 0}, {74, -1}, {300, -1}};
  for (const auto& c : cases) EXPECT_EQ(PathBarSegmentAt(widths, c.x), c.segment) << c.x;
  EXPECT_EQ(PathBarSegmentAt({}, 0), -1);
  EXPECT_EQ(AncestorFolderPath(L"C:\\Music\\Drums", 1), L"C:\\Music");
  EXPECT_EQ(AncestorFolderPath(L"C:\\Music\\Drums", 2), L"C:\\");
  EXPECT_EQ(AncestorFolderPath(L"C:\\Music\\Drums", 5), L"C:\\") << "no further than the top";
}

}  // namespace
