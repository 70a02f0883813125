// The Editor Profiles dialog's rows: their texts, and what Insert new,
// Copy, Delete and the moves do to the program's profile list.
#include "app/setup/editor_profile_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/region_kinds.h"
#include "tests/support/model_fixtures.h"

namespace {

struct Profiles {
  explicit Profiles(std::vector<std::wstring> names) {
    for (const std::wstring& name : names) list.Append().SetName(name);
  }
  EditorProfileList list{[] { return std::make_unique<EditorProfile>(); }};
};

std::vector<std::wstring> Names(const EditorProfileList& profiles) {
  std::vector<std::wstring> names;
  for (std::size_t i = 0; i < profiles.Count(); ++i) names.push_back(profiles.At(i).Name());
  return names;
}

TEST(EditorProfileRows, TheRowTextNamesTheKindAndTheProfile) {
  EditorProfile generic;
  EXPECT_EQ(EditorProfileRowText(generic), L"Generic: <No name>");
  EditorProfile arrangement;
  arrangement.SetName(L"Tracks");
  arrangement.InsertRegion(RegionTypeFactoryById(7), nullptr, true);  // a Tracks pane
  EXPECT_EQ(EditorProfileRowText(arrangement), L"Arrangement: Tracks");
}

TEST(EditorProfileRows, EachEditChangesTheListAndNamesTheRowToSelect) {
  using Edit = int (*)(EditorProfileList&, int);
  const Edit up = [](EditorProfileList& p, int row) { return MoveProfileAtRow(p, row, -1); };
  const Edit down = [](EditorProfileList& p, int row) { return MoveProfileAtRow(p, row, 1); };
  struct Case {
    const char* name;
    Edit edit;
    int row;
    std::vector<std::wstring> after;
    int selected;
  } cases[] = {
      {"insert new at the end without a row", InsertNewProfileAtRow, -1, {L"A", L"B", L"C", L"New profile"}, 3},
      {"insert new in front of a row", InsertNewProfileAtRow, 1, {L"A", L"New profile", L"B", L"C"}, 1},
      {"copy goes below", CopyProfileAtRow, 0, {L"A", L"A", L"B", L"C"}, 1},
      {"delete keeps the index", DeleteProfileAtRow, 1, {L"A", L"C"}, 1},
      {"move up", up, 2, {L"A", L"C", L"B"}, 1},
      {"move down", down, 0, {L"B", L"A", L"C"}, 1},
      {"the first does not move up", up, 0, {L"A", L"B", L"C"}, -1},
      {"the last does not move down", down, 2, {L"A", L"B", L"C"}, -1},
      {"the empty row copies nothing", CopyProfileAtRow, 3, {L"A", L"B", L"C"}, -1},
      {"the empty row deletes nothing", DeleteProfileAtRow, 3, {L"A", L"B", L"C"}, -1},
  };
  for (const Case& c : cases) {
    Profiles made({L"A", L"B", L"C"});
    EditorProfileList& profiles = made.list;
    SignalQueue::DeliverPending();
    tarvik_test::SignalProbe changed(profiles.Changed);
    EXPECT_EQ(c.edit(profiles, c.row), c.selected) << c.name;
    EXPECT_EQ(Names(profiles), c.after) << c.name;
    SignalQueue::DeliverPending();
    EXPECT_EQ(changed.count > 0, c.selected >= 0) << c.name;
  }
  Profiles made({L"A"});
  EditorProfileList& last = made.list;
  EXPECT_EQ(DeleteProfileAtRow(last, 0), 0);
  EXPECT_EQ(last.Count(), 0u);
  EXPECT_EQ(DeleteProfileAtRow(last, 0), -1);
}

}  // namespace
