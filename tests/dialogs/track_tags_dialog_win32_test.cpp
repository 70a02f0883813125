// Track Tags on the virtual display, on an arrangement with a group track
// G holding A, and a track T: deleting, copying and moving tags renumber
// the tracks' masks; a group's child shows as included and a toggle gives
// it the tag itself; OK is always one "Edit track tags" step and Cancel
// changes nothing; the 33rd tag is refused with the limit message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/properties/track_tags_dialog.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"

using namespace tarvik_test;

namespace {

using Tags = TrackTagsDialog;

// Drives the dialog through messages to its controls while it runs modally, then checks the
// arrangement it edited. The fixture builds three tracks and the tags X, Y and Z; a test sets
// definitions and masks first, constructs the dialog on the arrangement and passes Run a script
// that works as the user would. Bit i of a track's mask stands for the tag at index i, so changes
// to the tag order must show up in the masks as well. What the script sees is copied into locals
// and checked after the dialog has closed.
class TrackTagsDialogTest : public PropertyDialogTest {
 protected:
  TrackTagsDialogTest() {
    // The remembered position is static and outlives a dialog, so it is cleared to keep one test
    // from affecting the next.
    Tags::ForgetLastPosition();
    arrangement->SetName(token, L"Song");
    for (auto [name, level] : {std::pair{L"G", 0}, std::pair{L"A", 1}, std::pair{L"T", 0}}) {
      auto* t = new Track(token);
      t->SetLevel(token, level);
      arrangement->AddTrack(token, t, nullptr);
      t->SetName(token, name);
    }
    G()->SetGroupTrack(token, true);
    // Comes after the levels and the group flag, which together make A, at level 1, a child of G.
    arrangement->RebuildTrackStructure(token);
    arrangement->SetTagCount(token, 3);
    // One-letter names counted up from X: index 0 is X, 1 is Y and 2 is Z.
    for (int i = 0; i < 3; ++i) arrangement->SetTagDefinition(token, i, {std::wstring(1, L'X' + i), false, false, false});
  }
  // Counts from 0 in list order and gives null when the list is shorter than that.
  Track* Nth(int n) const {
    Track* t = arrangement->FirstListedTrack();
    while (n-- > 0 && t != nullptr) t = arrangement->TrackAfter(t);
    return t;
  }
  Track* G() const { return Nth(0); }
  Track* A() const { return Nth(1); }
  Track* T() const { return Nth(2); }
  // Names in index order, so a name's place in the result is also its bit in the track masks.
  std::vector<std::wstring> TagNames() const {
    std::vector<std::wstring> names;
    for (int i = 0; i < arrangement->GetTagCount(); ++i) names.push_back(arrangement->GetTagDefinition(i).name);
    return names;
  }
  // Reads each row's state from the wrapper object behind the list's handle, because the rows have
  // three states: off, on and included. It needs the dialog's window, so call it only from within
  // a script.
  static std::vector<int> States(const Tags& dialog) {
    std::vector<int> states;
    HWND list = Item(dialog, Tags::kTrackListId);
    auto* wrapper = static_cast<OwnerDrawnControl*>(ControlWrapper::FromHandle(list));
    for (int i = 0; i < static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); ++i) states.push_back(wrapper->GetCheck(i));
    return states;
  }
  static void SelectTag(const Tags& dialog, int index) {
    // LB_SETCURSEL sends no LBN_SELCHANGE to the parent, so the notification is sent by hand;
    // without it the dialog would not learn of the new choice.
    SendMessageW(Item(dialog, Tags::kTagListId), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(H(dialog), WM_COMMAND, MAKEWPARAM(Tags::kTagListId, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(dialog, Tags::kTagListId)));
  }
  // Space on a track row toggles it as a user's key would.
  static void ToggleTrack(const Tags& dialog, int row) {
    HWND list = Item(dialog, Tags::kTrackListId);
    SetFocus(list);
    // Index -1 with FALSE clears the whole selection, so that the key press acts on the one row
    // chosen next.
    SendMessageW(list, LB_SETSEL, FALSE, -1);
    SendMessageW(list, LB_SETSEL, TRUE, row);
    SendMessageW(list, LB_SETCARETINDEX, static_cast<WPARAM>(row), 0);
    SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
  }
  // Compared before and after a run to tell whether the history has changed at all.
  std::uint32_t Counter() const { return arrangement->History().ChangeCounter(); }
};

TEST_F(TrackTagsDialogTest, DeletingCopyingAndMovingTagsRenumberEveryTracksMask) {
  // G starts with Y and Z, A with Y, and T with X alone.
  G()->SetTags(token, 0b110);
  A()->SetTags(token, 0b010);
  T()->SetTags(token, 0b001);
  Tags dialog(*arrangement);
  std::wstring title;
  ASSERT_EQ(Run(dialog,
                [&] {
                  wchar_t text[64] = {};
                  GetWindowTextW(H(dialog), text, 64);
                  title = text;
                  SelectTag(dialog, 0);
                  SendMessageW(Item(dialog, Tags::kDeleteId), BM_CLICK, 0, 0);  // X: G 0b11, A 0b01, T 0
                  SendMessageW(Item(dialog, Tags::kCopyId), BM_CLICK, 0, 0);    // Y copied after itself
                  // The copy is the current tag after the click, so the new name goes to it and
                  // the original stays Y.
                  Type(dialog, Tags::kNameId, L"Y2");
                  SendMessageW(Item(dialog, Tags::kMoveDownId), BM_CLICK, 0, 0);  // Y2 and Z trade places
                }),
            IDOK);
  EXPECT_EQ(title, L"Track Tags: Song");
  EXPECT_EQ(TagNames(), (std::vector<std::wstring>{L"Y", L"Z", L"Y2"}));
  EXPECT_EQ(G()->Properties().tags, 0b111u);
  // Deleting X leaves A with 0b01, copying Y sets the copy's bit as well, 0b011, and the move
  // carries that bit from index 1 to 2: 0b101. G has both of the bits that trade places and so
  // keeps 0b111.
  EXPECT_EQ(A()->Properties().tags, 0b101u);
  EXPECT_EQ(T()->Properties().tags, 0u);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Edit track tags");
  // A single undo has to bring back the definitions and the masks together.
  ASSERT_TRUE(arrangement->History().Undo());
  EXPECT_EQ(TagNames(), (std::vector<std::wstring>{L"X", L"Y", L"Z"}));
  EXPECT_EQ(G()->Properties().tags, 0b110u);
}

TEST_F(TrackTagsDialogTest, AGroupsChildShowsIncludedAndAToggleGivesItTheTag) {
  // The third value is the include-children option; with it on, A shows as included although its
  // own mask lacks the tag.
  arrangement->SetTagDefinition(token, 1, {L"Y", false, true, false});
  G()->SetTags(token, 0b010);
  Tags dialog(*arrangement);
  // Opens on tag 1 with the focus in the name field, so the script can read Y's track states
  // without choosing a tag first.
  dialog.startFocus = 1;
  std::vector<int> shown, afterExclude, afterToggle;
  int focused = 0;
  ASSERT_EQ(Run(dialog,
                [&] {
                  focused = GetDlgCtrlID(GetFocus());
                  shown = States(dialog);
                  Tick(dialog, Tags::kIncludeChildrenId);  // off: A no longer included
                  afterExclude = States(dialog);
                  // Ticked again so that A is back to included; the toggle must lead from there to
                  // on, not to off.
                  Tick(dialog, Tags::kIncludeChildrenId);
                  ToggleTrack(dialog, 1);  // A, shown included, gets the tag
                  afterToggle = States(dialog);
                }),
            IDOK);
  EXPECT_EQ(focused, Tags::kNameId);
  EXPECT_EQ(shown, (std::vector<int>{kTagOn, kTagIncluded, kTagOff}));
  EXPECT_EQ(afterExclude, (std::vector<int>{kTagOn, kTagOff, kTagOff}));
  EXPECT_EQ(afterToggle, (std::vector<int>{kTagOn, kTagOn, kTagOff}));
  EXPECT_EQ(A()->Properties().tags, 0b010u);
}

TEST_F(TrackTagsDialogTest, OkIsAlwaysOneStepAndCancelChangesNothing) {
  const auto before = Counter();
  {
    Tags dialog(*arrangement);
    ASSERT_EQ(Run(dialog,
                  [&] {
                    // These clicks alter the dialog's tags, X among them, so that Cancel has real
                    // changes to throw away.
                    SendMessageW(Item(dialog, Tags::kAddId), BM_CLICK, 0, 0);
                    SendMessageW(Item(dialog, Tags::kDeleteId), BM_CLICK, 0, 0);
                    SelectTag(dialog, 0);
                    SendMessageW(Item(dialog, Tags::kDeleteId), BM_CLICK, 0, 0);
                  },
                  IDCANCEL),
              IDCANCEL);
  }
  EXPECT_EQ(Counter(), before);
  EXPECT_EQ(TagNames(), (std::vector<std::wstring>{L"X", L"Y", L"Z"}));
  Tags dialog(*arrangement);
  // The empty script changes nothing, yet OK must still record a step: the counter moves while the
  // names stay the same.
  ASSERT_EQ(Run(dialog, [] {}), IDOK);
  EXPECT_NE(Counter(), before);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Edit track tags");
  EXPECT_EQ(TagNames(), (std::vector<std::wstring>{L"X", L"Y", L"Z"}));
}

TEST_F(TrackTagsDialogTest, WithoutTagsTheFieldsRestUntilANewTagComesAndTheThirtyThirdIsRefused) {
  arrangement->SetTagCount(token, 0);
  {
    Tags dialog(*arrangement);
    // Each flag starts as the opposite of what is expected, so a script that never ran would fail
    // the checks.
    bool nameEnabled = true, listEnabled = true, nameFocused = false, includes = false;
    std::wstring newName;
    ASSERT_EQ(Run(dialog,
                  [&] {
                    nameEnabled = Enabled(dialog, Tags::kNameId);
                    listEnabled = Enabled(dialog, Tags::kTrackListId);
                    SendMessageW(Item(dialog, Tags::kAddId), BM_CLICK, 0, 0);
                    nameFocused = GetFocus() == Item(dialog, Tags::kNameId);
                    newName = Text(dialog, Tags::kNameId);
                    includes = Checked(dialog, Tags::kIncludeChildrenId);
                  }),
              IDOK);
    EXPECT_FALSE(nameEnabled);
    EXPECT_FALSE(listEnabled);
    EXPECT_TRUE(nameFocused);
    EXPECT_EQ(newName, L"New tag");
    EXPECT_TRUE(includes);
  }
  // With 31 tags there is room for one more: Insert makes the 32nd, then Add and Copy are both
  // refused, which gives two messages.
  arrangement->SetTagCount(token, 31);
  Tags dialog(*arrangement);
  std::vector<std::wstring> messages;
  dialog.showLimit = [&](const std::wstring& text) { messages.push_back(text); };
  ASSERT_EQ(Run(dialog,
                [&] {
                  for (int id : {Tags::kInsertId, Tags::kAddId, Tags::kCopyId})
                    SendMessageW(Item(dialog, id), BM_CLICK, 0, 0);
                }),
            IDOK);
  EXPECT_EQ(arrangement->GetTagCount(), 32);
  EXPECT_EQ(messages, (std::vector<std::wstring>(2, L"Reached the maximum limit of 32 tags.")));
}

TEST_F(TrackTagsDialogTest, LooksAsItsReference) {
  arrangement->SetTagDefinition(token, 1, {L"Y", false, true, false});
  G()->SetTags(token, 0b010);
  ShotComparison shot;
  ScriptedDialog<Tags> dialog(
      [&](ScriptedDialog<Tags>& d) {
        // Y is chosen so that the picture holds an on, an included and an off row.
        SelectTag(d, 1);
        shot = d.Shot("track_tags_dialog");
      },
      *arrangement);
  ASSERT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  ExpectLikeReference(shot);
}

}  // namespace
