/*
 * Edits the Layout list as plain data: two parallel vectors, the entries and their selection
 * flags, which grow and shrink together so that an index means the same row in both. Inserting,
 * moving and removing change only the rows passed in. The toolbar itself is read by LayoutRowsOf
 * and written by StoreToolbarLayout.
 */
#include "regions/toolbar/toolbar_layout_rows.h"

#include <algorithm>

#include "editor/profiles/region_height_limits.h"
#include "editor/profiles/toolbar_grouping.h"
#include "editor/profiles/toolbar_region_type.h"

namespace {

void InsertRow(ToolbarLayoutRows& rows, int at, const ToolbarCatalogueEntry* entry, bool selected) {
  rows.entries.insert(rows.entries.begin() + at, entry);
  rows.selected.insert(rows.selected.begin() + at, selected);
}

void EraseRow(ToolbarLayoutRows& rows, int at) {
  rows.entries.erase(rows.entries.begin() + at);
  rows.selected.erase(rows.selected.begin() + at);
}

bool IsGrouping(std::int32_t id) { return !ToolbarGrouping(id).empty(); }

}  // namespace

std::vector<std::int32_t> ToolbarLayoutRows::Ids() const {
  std::vector<std::int32_t> ids;
  ids.reserve(entries.size());
  for (const ToolbarCatalogueEntry* entry : entries) ids.push_back(entry->id);
  return ids;
}

ToolbarLayoutRows LayoutRowsOf(const ToolbarRegionType& toolbar) {
  ToolbarLayoutRows rows;
  for (const std::int32_t id : toolbar.elementIds)
    if (const ToolbarCatalogueEntry* entry = ToolbarCatalogueEntryFor(id)) InsertRow(rows, rows.Count(), entry, false);
  if (!rows.entries.empty()) rows.selected.front() = true;
  rows.current = 0;
  return rows;
}

int InsertCatalogueRows(ToolbarLayoutRows& rows, std::span<const ToolbarCatalogueEntry* const> chosen) {
  // A current row equal to the count is accepted, and the rows are then appended.
  if (rows.current < 0 || rows.current > rows.Count()) return 0;
  int at = rows.current;
  int processed = 0;
  for (const ToolbarCatalogueEntry* entry : chosen) {
    if (entry == nullptr || entry->id == 0) continue;
    if (IsGrouping(entry->id)) {
      for (const std::int32_t id : ToolbarGrouping(entry->id))
        if (const ToolbarCatalogueEntry* element = ToolbarCatalogueEntryFor(id)) InsertRow(rows, at++, element, false);
    } else {
      InsertRow(rows, at++, entry, false);
    }
    // A grouping counts once, however many elements it inserts.
    ++processed;
  }
  rows.current = at;
  return processed;
}

bool MoveSelectedRows(ToolbarLayoutRows& rows, int step) {
  std::vector<const ToolbarCatalogueEntry*> taken;
  int place = 0;
  // Going from the bottom up, an erase never shifts a row still to be visited. place ends as the
  // index of the top selected row, which stays valid because nothing above it was taken.
  for (int i = rows.Count() - 1; i >= 0; --i) {
    if (!rows.selected[static_cast<std::size_t>(i)]) continue;
    taken.push_back(rows.entries[static_cast<std::size_t>(i)]);
    EraseRow(rows, i);
    place = i;
  }
  if (taken.empty()) return false;
  if (step < 0 && place > 0) --place;
  // Counted after the removal. With A B C D and B, D selected, A C remain and place is 1; a step
  // down makes it 2 and gives A C B D, a step up makes it 0 and gives B D A C.
  if (step > 0 && place < rows.Count()) ++place;
  // Taken bottom-up: the top row goes in last, in front of the others.
  for (const ToolbarCatalogueEntry* entry : taken) InsertRow(rows, place, entry, true);
  rows.current = place;
  return true;
}

bool RemoveSelectedRows(ToolbarLayoutRows& rows) {
  const int was = rows.current;
  bool removed = false;
  for (int i = rows.Count() - 1; i >= 0; --i)
    if (rows.selected[static_cast<std::size_t>(i)]) {
      EraseRow(rows, i);
      removed = true;
    }
  if (!removed) return false;
  // The old index is kept, not the old row. If it now lies past the end, the empty row becomes
  // current and nothing is selected.
  rows.current = std::clamp(was, 0, rows.Count());
  if (rows.current < rows.Count()) rows.selected[static_cast<std::size_t>(rows.current)] = true;
  return true;
}

void StoreToolbarLayout(ToolbarRegionType& toolbar, const ToolbarLayoutRows& rows, int height) {
  // The new order is in place before the signal goes out, so listeners already read it.
  toolbar.elementIds = rows.Ids();
  toolbar.Changed.Emit();
  StoreRegionHeightLimits(toolbar, height, height);
}
