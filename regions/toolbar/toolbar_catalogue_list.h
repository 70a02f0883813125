#pragma once
// An owner-drawn list of toolbar catalogue rows (windows tree): each row's
// data points to its catalogue entry. Elements and groupings show their
// list icon and name; a heading is its name on a line across the row.

#include <vector>

#include "editor/profiles/toolbar_catalogue.h"
#include "gui/controls/list_box_control.h"

class ToolbarCatalogueList : public ListBoxControl {
 public:
  using ListBoxControl::ListBoxControl;

  static constexpr int kRowHeight = 18;

  // Sets the fixed row height and empties the list.
  void Reset();
  void Append(const ToolbarCatalogueEntry& entry);
  void Insert(int index, const ToolbarCatalogueEntry& entry);
  const ToolbarCatalogueEntry* EntryAt(int index) const;
  // The selected rows' entries, top to bottom.
  std::vector<const ToolbarCatalogueEntry*> SelectedEntries() const;

  void DrawItemContent(Painter& painter, int index, bool selected, bool disabled, const Rect& item,
                       const Rect& clip) override;
};
