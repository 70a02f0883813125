// The pure layout rules of dialogs: a modal dialog's place over its owner
// within the work area, the message box in dialog units, and how the file
// dialog's controls follow its size.
#include <gtest/gtest.h>

#include "gui/windows/dialog_placement.h"
#include "gui/windows/file_dialog_layout.h"
#include "gui/windows/message_dialog_layout.h"

namespace {

TEST(DialogPlacementTest, CentredOverTheOwnerThenPulledIntoTheWorkArea) {
  const Rect work{0, 0, 1024, 740};
  struct Case {
    Rect owner;
    Point expected;
  };
  const Case cases[] = {
      {{100, 100, 600, 400}, {300, 250}},      // centred
      {{101, 101, 601, 401}, {301, 251}},      // odd sizes truncate
      {{-500, 100, 400, 400}, {0, 250}},       // off the left
      {{900, 650, 400, 400}, {824, 640}},      // off the right and the bottom
      {{-400, -400, 300, 300}, {0, 0}},        // off the top left
      {{-201, -201, 1, 1}, {0, 0}},            // far off the top left
  };
  for (const Case& c : cases) {
    const Point centred = CentreOver(c.owner, {200, 100});
    EXPECT_EQ(ClampIntoWorkArea({centred.x, centred.y, 200, 100}, work), c.expected)
        << c.owner.x << "," << c.owner.y;
  }
  EXPECT_EQ(CentreOver({-201, 0, 0, 0}, {1, 0}).x, -201) << "(0 - 1) / 2 truncates to 0";
}

TEST(MessageDialogLayoutTest, LinesSplitAtLineFeedsOnly) {
  using Lines = std::vector<std::wstring>;
  EXPECT_EQ(SplitMessageLines(L""), (Lines{L""}));
  EXPECT_EQ(SplitMessageLines(L"a\r\nb"), (Lines{L"a\r", L"b"}));
  EXPECT_EQ(SplitMessageLines(L"a\n"), (Lines{L"a", L""}));
  EXPECT_EQ(SplitMessageLines(L"\n\n"), (Lines{L"", L"", L""}));
}

TEST(MessageDialogLayoutTest, ButtonsAreAtLeastFiftyUnitsWideAndCentredInARow) {
  const DialogUnitScale scale{1.5, 2.0};  // 50 units = 75 px, 14 units = 21 px wide, 28 px high
  EXPECT_EQ(MessageButtonWidth(10, scale), 75);
  EXPECT_EQ(MessageButtonWidth(70, scale), 91);
  for (int count = 1; count <= 5; ++count) {
    const std::vector<int> widths(static_cast<std::size_t>(count), 75);
    const MessageDialogLayout layout = LayOutMessageDialog(scale, {40, 26}, {}, widths);
    const int buttonsWidth = 75 * count + 6 * (count - 1);
    EXPECT_EQ(layout.client.width, 2 * 11 + std::max(40, buttonsWidth)) << count;
    EXPECT_EQ(layout.client.height, 20 + 26 + 24 + 28 + 14) << count;
    ASSERT_EQ(layout.buttons.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(layout.buttons[0].x, (layout.client.width - buttonsWidth) / 2);
    for (const Rect& b : layout.buttons) {
      EXPECT_EQ(b.y, layout.client.height - 28 - 14);
      EXPECT_EQ(b.height, 28);
    }
    if (count > 1) EXPECT_EQ(layout.buttons[1].x, layout.buttons[0].Right() + 6);
    EXPECT_TRUE(layout.icon.IsEmpty());
    EXPECT_EQ(layout.textOrigin.x, 11 + (layout.client.width - 40 - 11 - 11) / 2) << "centred";
    EXPECT_EQ(layout.textOrigin.y, 20);
  }
}

TEST(MessageDialogLayoutTest, TheTextIsCentredOnATallerIconAndTheIconStaysAtTheTop) {
  const DialogUnitScale scale{2.0, 2.0};
  const MessageDialogLayout shortText = LayOutMessageDialog(scale, {100, 16}, {32, 32}, {100});
  EXPECT_EQ(shortText.icon, (Rect{14, 20, 32, 32}));
  EXPECT_EQ(shortText.textOrigin.y, 20 + 8);
  const int left = 14 + 32 + 20;
  EXPECT_EQ(shortText.textOrigin.x, left + (shortText.client.width - 100 - left - 14) / 2);
  EXPECT_EQ(shortText.client.width, 2 * 14 + 100 + 32 + 20);
  const MessageDialogLayout longText = LayOutMessageDialog(scale, {100, 80}, {32, 32}, {100});
  EXPECT_EQ(longText.icon.y, 20);
  EXPECT_EQ(longText.textOrigin.y, 20);
  EXPECT_EQ(longText.client.height, 20 + 80 + 24 + 28 + 14);
}

TEST(FileDialogLayoutTest, ControlsMoveAndGrowByTheirIds) {
  struct Case {
    int id;
    bool toolbar;
    int parent;
    ControlShift expected;
  };
  const Case cases[] = {
      {1, false, 0, {30, 20, 0, 0}},    {1, true, 0, {30, 0, 0, 0}},     {2, false, 0, {30, 20, 0, 0}},
      {1038, false, 0, {30, 20, 0, 0}}, {1040, false, 0, {0, 20, 0, 0}}, {1090, false, 0, {0, 20, 0, 0}},
      {1088, false, 0, {30, 0, 0, 0}},  {1120, false, 0, {0, 0, 30, 20}}, {1137, false, 0, {0, 0, 30, 0}},
      {1136, false, 0, {0, 20, 30, 0}}, {1148, false, 0, {0, 20, 30, 0}}, {1148, false, 1148, {}},
      {1184, false, 0, {0, 0, 0, 20}},  {1119, false, 0, {}},
  };
  for (const Case& c : cases) {
    const ControlShift s = FileDialogControlShift(c.id, c.toolbar, c.parent, 30, 20);
    EXPECT_EQ(s.dx, c.expected.dx) << c.id;
    EXPECT_EQ(s.dy, c.expected.dy) << c.id;
    EXPECT_EQ(s.dw, c.expected.dw) << c.id;
    EXPECT_EQ(s.dh, c.expected.dh) << c.id;
  }
}

}  // namespace
