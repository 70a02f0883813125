#pragma once
// The rows of the toolbar dialog's Layout list apart from the list control:
// the elements in order, which of them are selected and the current row,
// and what Insert, Move up, Move down, Remove and Apply do to them. The
// list ends in an empty row (index = the number of elements) that is never
// counted and lets the user insert after the last element.

#include <cstdint>
#include <span>
#include <vector>

#include "editor/profiles/toolbar_catalogue.h"

class ToolbarRegionType;

struct ToolbarLayoutRows {
  std::vector<const ToolbarCatalogueEntry*> entries;
  std::vector<bool> selected;  // one flag per entry
  int current = -1;            // -1: none; entries.size(): the empty row

  int Count() const noexcept { return static_cast<int>(entries.size()); }
  std::vector<std::int32_t> Ids() const;
};

// The toolbar's elements that have a catalogue row, the first row current
// and selected.
ToolbarLayoutRows LayoutRowsOf(const ToolbarRegionType& toolbar);

// Inserts the chosen catalogue rows at the current row, top to bottom:
// headings are skipped, a grouping inserts each of its elements, an element
// itself. The row after the last inserted one becomes current. Returns the
// number of rows processed (0 leaves Apply as it was); nothing happens
// without a current row.
int InsertCatalogueRows(ToolbarLayoutRows& rows, std::span<const ToolbarCatalogueEntry* const> chosen);

// Moves the selected rows one place up (step -1) or down (+1) as one block
// in their former order, starting where the top one lands; they stay
// selected and the block's first row becomes current. False when none was
// selected.
bool MoveSelectedRows(ToolbarLayoutRows& rows, int step);

// Deletes the selected rows; the row at the former current index becomes
// current and selected. False when none was selected.
bool RemoveSelectedRows(ToolbarLayoutRows& rows);

// Apply: the elements in the rows' order, then a fixed height (0: the
// least toolbar height). Every step that changes something emits the
// toolbar's changed signal; the element list is always rewritten.
void StoreToolbarLayout(ToolbarRegionType& toolbar, const ToolbarLayoutRows& rows, int height);
