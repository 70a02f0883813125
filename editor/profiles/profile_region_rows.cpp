/*
 * Turns row numbers into regions by walking the profile's list, then edits the profile through its
 * insert and delete calls. Insert, copy and move share one convention: a region goes in front of
 * another, and null stands for the end.
 */
#include "editor/profiles/profile_region_rows.h"

RegionType* RegionAtRow(const EditorProfile& profile, int row) {
  if (row < 0) return nullptr;
  const RegionTypeList& regions = profile.Regions();
  RegionType* region = regions.First();
  for (int i = 0; region != nullptr && i < row; ++i) region = regions.Next(region);
  return region;
}

int InsertRegionAtRow(EditorProfile& profile, int row, std::unique_ptr<RegionType> region) {
  const int count = static_cast<int>(profile.Regions().Count());
  // The range test has to be separate from the lookup: RegionAtRow answers null for row == count
  // and also for rows beyond it, so without the test row 7 of a 3-region profile would append.
  if (region == nullptr || row < 0 || row > count) return -1;
  profile.InsertRegion(std::move(region), RegionAtRow(profile, row), true);
  return row;
}

int CopyRegionAtRow(EditorProfile& profile, int row) {
  RegionType* region = RegionAtRow(profile, row);
  if (region == nullptr) return -1;
  profile.InsertRegion(region->Clone(), region, true);
  return row;
}

int DeleteRegionAtRow(EditorProfile& profile, int row) {
  RegionType* region = RegionAtRow(profile, row);
  if (region == nullptr) return -1;
  profile.DeleteRegion(region);
  return row;
}

int MoveRegionAtRow(EditorProfile& profile, int row, int step) {
  RegionType* region = RegionAtRow(profile, row);
  if (region == nullptr || step == 0) return -1;
  const RegionTypeList& regions = profile.Regions();
  // With regions A, B, C, moving row 1 down finds C, whose successor is null, so B goes to the end
  // and 2 is returned.
  RegionType* neighbour = step < 0 ? regions.Previous(region) : regions.Next(region);
  if (neighbour == nullptr) return -1;
  // Moving down is moving the neighbour's successor's place: in front of
  // what follows the neighbour.
  RegionType* before = step < 0 ? neighbour : regions.Next(neighbour);
  profile.InsertRegion(std::unique_ptr<RegionType>(region), before, true);
  return row + (step < 0 ? -1 : 1);
}
