// The profile dialog's region rows: what Insert new, Copy, Delete and the
// moves do to the profile and which row they select.
#include "editor/profiles/profile_region_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/region_kinds.h"
#include "tests/support/model_fixtures.h"

namespace {

// Space 1, Toolbar 2, Time ruler 3, Tracks 7.
std::unique_ptr<EditorProfile> ProfileOf(std::vector<int> kinds) {
  auto profile = std::make_unique<EditorProfile>();
  // A null position puts each region behind those already there, so the profile has the order of
  // the list.
  for (const int kind : kinds) profile->InsertRegion(RegionTypeFactoryById(kind), nullptr, true);
  return profile;
}

// Turns the profile's region list into type ids, so that a case can compare the whole order at
// once.
std::vector<int> KindsOf(const EditorProfile& profile) {
  std::vector<int> kinds;
  for (RegionType* r = profile.Regions().First(); r != nullptr; r = profile.Regions().Next(r))
    kinds.push_back(static_cast<int>(r->TypeId()));
  return kinds;
}

TEST(ProfileRegionRows, EachEditChangesTheProfileAndNamesTheRowToSelect) {
  using Edit = int (*)(EditorProfile&, int);
  const Edit copy = CopyRegionAtRow, remove = DeleteRegionAtRow;
  // The lambdas capture nothing and so convert to the plain function pointer that the table
  // stores; they fix the direction of a move.
  const Edit up = [](EditorProfile& p, int row) { return MoveRegionAtRow(p, row, -1); };
  const Edit down = [](EditorProfile& p, int row) { return MoveRegionAtRow(p, row, 1); };
  const Edit insertRuler = [](EditorProfile& p, int row) { return InsertRegionAtRow(p, row, RegionTypeFactoryById(3)); };
  struct Case {
    const char* name;
    Edit edit;
    int row;
    std::vector<int> after;
    int selected;
  } cases[] = {
      {"insert on the empty row appends", insertRuler, 3, {2, 7, 1, 3}, 3},
      {"insert in front of a region", insertRuler, 1, {2, 3, 7, 1}, 1},
      {"copy goes directly above", copy, 1, {2, 7, 7, 1}, 1},
      {"delete selects the same index", remove, 0, {7, 1}, 0},
      {"move up", up, 2, {2, 1, 7}, 1},
      {"move down", down, 0, {7, 2, 1}, 1},
      {"the first region does not move up", up, 0, {2, 7, 1}, -1},
      {"the last region does not move down", down, 2, {2, 7, 1}, -1},
      {"the empty row copies nothing", copy, 3, {2, 7, 1}, -1},
      {"the empty row deletes nothing", remove, 3, {2, 7, 1}, -1},
  };
  // Rows 0 to 2 are the regions 2, 7 and 1, and row 3 is the empty row behind them. Copying row 1
  // gives 2, 7, 7, 1 and selects row 1, where the copy now stands. A result of -1 means that
  // nothing changed.
  for (const Case& c : cases) {
    auto profile = ProfileOf({2, 7, 1});
    tarvik_test::SignalProbe changed(profile->RegionsChanged);
    EXPECT_EQ(c.edit(*profile, c.row), c.selected) << c.name;
    EXPECT_EQ(KindsOf(*profile), c.after) << c.name;
    // Pending signals are delivered before the count is read, or a change still waiting in the
    // queue would be missed. The check works both ways: an edit that returns -1 must not signal.
    SignalQueue::DeliverPending();
    EXPECT_EQ(changed.count > 0, c.selected >= 0) << c.name;
  }
}

}  // namespace
