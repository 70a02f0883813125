/*
 * Keeps pointers to catalogue entries as row data and paints each row from its entry. Append and
 * Insert store the pointer, EntryAt turns it back, and the selection and drawing code go through
 * EntryAt. An entry with id 0 is a heading, which is drawn differently and never looks selected.
 */
#include "regions/toolbar/toolbar_catalogue_list.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"

namespace {

constexpr int kIconColumn = 36;
constexpr int kHeadingInset = 8;

// The list icon of an element: its place among the skin's toolbar element
// icons, or -1.
int ListIconIndex(std::int32_t id) {
  // The ranges are packed one after another, 0..11, 12, 13..16 and 17..20, and must match the
  // order of the skin's icons: 65760 gives 13 + 1 = 14.
  if (id >= 65734 && id <= 65745) return id - 65734;  // undo, redo, the tools, particle zoom
  if (id == 65751) return 12;                          // new track
  if (id >= 65759 && id <= 65762) return 13 + (id - 65759);  // power, stop, play, loop
  if (id >= 65764 && id <= 65767) return 17 + (id - 65764);  // record, metronome, punch in and out
  return -1;
}

}  // namespace

void ToolbarCatalogueList::Reset() {
  // Before the window exists there is nothing to send the height to, so Reset has to be called
  // again once it does.
  if (Hwnd() != nullptr) SendMessageW(static_cast<HWND>(Hwnd()), LB_SETITEMHEIGHT, 0, kRowHeight);
  Clear();
}

void ToolbarCatalogueList::Append(const ToolbarCatalogueEntry& entry) { Insert(GetCount(), entry); }

void ToolbarCatalogueList::Insert(int index, const ToolbarCatalogueEntry& entry) {
  // The row holds the entry's address, not a copy, so the entry must outlive the row. The name is
  // copied into a string for the call.
  InsertAt(reinterpret_cast<std::intptr_t>(&entry), index, std::wstring(entry.name));
}

const ToolbarCatalogueEntry* ToolbarCatalogueList::EntryAt(int index) const {
  // A bad index gives null, which DrawItemContent paints as a heading without a name.
  if (index < 0 || index >= GetCount()) return nullptr;
  return reinterpret_cast<const ToolbarCatalogueEntry*>(GetItemData(index));
}

std::vector<const ToolbarCatalogueEntry*> ToolbarCatalogueList::SelectedEntries() const {
  std::vector<const ToolbarCatalogueEntry*> entries;
  const int count = GetCount();
  for (int i = 0; i < count; ++i)
    if (IsSelected(i))
      if (const ToolbarCatalogueEntry* entry = EntryAt(i)) entries.push_back(entry);
  return entries;
}

void ToolbarCatalogueList::DrawItemContent(Painter& painter, int index, bool selected, bool disabled,
                                           const Rect& item, const Rect& clip) {
  const ToolbarCatalogueEntry* entry = EntryAt(index);
  const bool heading = entry == nullptr || entry->id == 0;
  // A heading can be selected in the list but keeps the plain row colours.
  const bool marked = selected && !heading;
  const ColorValue background = RowBackground(marked);
  painter.FillSolidRect(item, background, clip);
  painter.SetColor(RowText(marked, disabled));
  if (!heading) {
    const int icon = ListIconIndex(entry->id);
    if (icon >= 0) {
      // The icon is centred in its column: one 20 wide starts (36 - 20) / 2 = 8 pixels in.
      Bitmap& bitmap = ProgramSkin().toolbarElementIcons[static_cast<std::size_t>(icon)];
      if (!bitmap.IsEmpty())
        painter.DrawBitmapAlpha({item.x + (kIconColumn - bitmap.width) / 2, item.y + (item.height - bitmap.height) / 2},
                                bitmap, 255);
    }
    // The name starts after the icon column even when there is no icon, so names line up.
    DrawRowText(painter, index, item.x + kIconColumn, item);
    return;
  }
  const int middle = item.y + item.height / 2;
  // The order matters: the line crosses the whole row, a patch of background then cuts a gap in
  // it, and the name is drawn in the gap.
  painter.FillSolidRect({item.x, middle, item.width, 1}, RowText(false, disabled), clip);
  if (entry == nullptr) return;
  const PixelSize extent = painter.TextExtent(entry->name.data(), entry->name.size());
  // A long name is held to the row less both insets: at most 184 pixels in a row 200 wide.
  const int width = std::min(extent.width, item.width - 2 * kHeadingInset);
  const int y = item.y + (item.height - extent.height) / 2;
  painter.FillSolidRect({item.x + kHeadingInset, y, width, extent.height}, background, clip);
  painter.SetColor(RowText(false, disabled));
  painter.DrawText({item.x + kHeadingInset, y, width, extent.height}, clip, 0,
                   entry->name.data(), entry->name.size());
}
