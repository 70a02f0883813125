// Menus built item by item against a recording sink: separators only
// between items, sub-menus appended when closed and disabled when empty,
// column breaks, literal ampersands and the text lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/widgets/window_application.h"
#include "gui/windows/menu_builder.h"
#include "tests/gui/windows/recording_menu_sink.h"

namespace {

// Has a text for id 7 alone; the empty answer for other ids sends the lookup on to the sink's
// resources.
struct MenuTextApplication : WindowApplication {
  std::wstring GetMenuText(int id) override { return id == 7 ? L"Save\tCtrl+S" : L""; }
};

using Lines = std::vector<std::wstring>;

TEST(MenuBuilderTest, SeparatorsAppearOnlyBetweenItems) {
  RecordingMenuSink sink;
  {
    // The inner scope destroys the builder before the checks, because the sink's list of destroyed
    // menus is filled at that point.
    MenuBuilder menu(sink);
    menu.AddSeparator();  // first call: nothing yet
    menu.AddItemText(1, L"One");
    menu.AddSeparator();
    menu.AddSeparator();  // twice: one separator
    menu.BeginSubMenuText(L"Sub");
    menu.AddSeparator();  // first in the sub-menu
    menu.AddItemText(2, L"Two");
    menu.AddSeparator();  // last in the sub-menu
    menu.EndSubMenu();
    menu.AddItemText(3, L"Three");
    menu.AddSeparator();  // last call
  }
  // The number before the colon is the menu written to. A separator is held back until something
  // follows it: the one before "Sub" is written before item 2, and the one left over inside the
  // sub-menu does not pass to the parent.
  EXPECT_EQ(sink.log, (Lines{L"1:1 One", L"1:---", L"2:2 Two", L"1:[2] Sub", L"1:3 Three"}));
  EXPECT_EQ(sink.destroyed, (std::vector<int>{1})) << "the sub-menu goes with the root";
}

TEST(MenuBuilderTest, SubMenusJoinTheirParentWhenClosedEmptyOnesDisabled) {
  RecordingMenuSink sink;
  MenuBuilder menu(sink);
  menu.BeginSubMenuText(L"Empty");
  menu.EndSubMenu();
  // The break belongs to the next entry of the current menu. "Outer" takes it when opened and
  // shows it when closed, while "Inner" and "Deep" remain without one.
  menu.columnBreakPending = true;
  menu.BeginSubMenuText(L"Outer");
  menu.BeginSubMenuText(L"Inner");
  menu.AddItemText(5, L"Deep");
  // The root counts as well: root, "Outer" and "Inner" make 3.
  EXPECT_EQ(menu.Depth(), 3);
  menu.EndSubMenu();
  menu.EndSubMenu();
  menu.EndSubMenu();  // nothing open: no change
  EXPECT_EQ(menu.Depth(), 1);
  menu.columnBreakPending = true;
  menu.AddItemText(6, L"Next column");
  EXPECT_FALSE(menu.columnBreakPending);
  // A sub-menu is appended to its parent when it is closed, so this caption does not reach the
  // log, although item 8 is already in menu 5.
  menu.BeginSubMenuText(L"Left open");
  menu.AddItemText(8, L"Never shown");
  EXPECT_EQ(sink.log, (Lines{L"1:[2] Empty disabled", L"4:5 Deep", L"3:[4] Inner", L"1:[3] Outer |",
                             L"1:6 Next column |", L"5:8 Never shown"}));
  sink.log.clear();
  // Items are found by id in any menu, not just the current one: item 6 is in the root and item 5
  // in menu 4, while menu 5 is still open.
  menu.EnableItem(6, false);
  menu.CheckItem(5, true);
  menu.EnableItem(99, true);  // no such item
  EXPECT_EQ(sink.log, (Lines{L"1:grey 6", L"4:check 5"}));
}

TEST(MenuBuilderTest, ALeftOpenSubMenuIsDestroyedOnItsOwn) {
  RecordingMenuSink sink;
  {
    MenuBuilder menu(sink);
    menu.BeginSubMenuText(L"Closed");
    menu.AddItemText(1, L"a");
    menu.EndSubMenu();
    menu.BeginSubMenuText(L"Open");
  }
  // Menu 2 was joined to the root and goes with it. Menu 3 was still open and has no parent, so
  // the builder destroys it itself, before the root.
  EXPECT_EQ(sink.destroyed, (std::vector<int>{3, 1}));
}

TEST(MenuBuilderTest, TextsAreLookedUpAndLiteralAmpersandsDoubled) {
  MenuTextApplication app;
  SetCurrentWindowApplication(&app);
  RecordingMenuSink sink;
  // The item text is the third line of a resource. Id 9 gives "From the table"; id 10 has two
  // lines and gives an empty text.
  sink.resources[9] = L"Tip\nStatus\nFrom the table\nmore";
  sink.resources[10] = L"Only\none line feed";
  MenuBuilder menu(sink);
  menu.AddItem(7);
  menu.AddItem(9);
  menu.AddItem(10);
  // AddItemText passes ampersands through unchanged, in pairs or single, while AddItemLiteral
  // doubles them so that the menu shows the character.
  menu.AddItemText(11, L"Rock && Roll");
  menu.AddItemLiteral(12, L"Rock & Roll");
  menu.AddItemText(13, L"Rock & Roll");
  menu.BeginSubMenu(9);
  menu.AddItem(7);
  menu.EndSubMenu();
  // The application is a local object, so the global pointer to it is cleared before it goes.
  SetCurrentWindowApplication(nullptr);
  EXPECT_EQ(sink.log, (Lines{L"1:7 Save\tCtrl+S", L"1:9 From the table", L"1:10 ", L"1:11 Rock && Roll",
                             L"1:12 Rock && Roll", L"1:13 Rock & Roll", L"2:7 Save\tCtrl+S",
                             L"1:[2] From the table"}));
  // Pairs are doubled too, so applying it twice would show too many ampersands.
  EXPECT_EQ(DoubleAmpersands(L"&a&&"), L"&&a&&&&");
}

}  // namespace
