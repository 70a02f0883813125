#pragma once
// The profile dialog's region list as rows of a profile: one row per
// region in order, then an empty row (index = the region count) that
// stands for "at the end". Each edit changes the profile at once (its
// regions-changed signal rebuilds the editors showing it) and answers the
// row to select afterwards, or -1 when nothing changed.

#include <memory>

#include "editor/profiles/editor_profile.h"

// The region of a row; null for the empty row and rows outside the list.
RegionType* RegionAtRow(const EditorProfile& profile, int row);
// The new region goes in front of the row's region (at the end on the
// empty row); its row is selected.
int InsertRegionAtRow(EditorProfile& profile, int row, std::unique_ptr<RegionType> region);
// A copy of the row's region directly above it; the copy is selected.
int CopyRegionAtRow(EditorProfile& profile, int row);
// The row's region goes; the row at the same index is selected.
int DeleteRegionAtRow(EditorProfile& profile, int row);
// The row's region changes places with its neighbour above (step -1) or
// below (+1), and stays selected.
int MoveRegionAtRow(EditorProfile& profile, int row, int step);
