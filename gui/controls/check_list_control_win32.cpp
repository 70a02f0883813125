/*
 * Keeps one check state per counted row in a vector that runs parallel to the list box's rows, and
 * draws each state as a small box taken from a strip painted once in the constructor. The
 * overrides that insert, delete, move or clear rows change the list box and the vector together,
 * since drawing and toggling look states up by row index. Mouse and keyboard input ends in
 * SetCheck, and OnCheckChanged follows only for rows whose state really changed. A program's own
 * SetCheck call repaints the row without running that hook.
 */
#include "gui/controls/check_list_control.h"

#include <windows.h>

#include "gui/painter/painter.h"

namespace {

constexpr int kCell = 11;
constexpr ColorValue kFrameGrey = 0x808080;

// Seven strokes one pixel wide and three high: a tick falling over the
// first three columns and rising over the last five.
void DrawTick(Painter& painter, Point cell, std::uint8_t alpha) {
  // The strokes stay within columns and rows 2 to 8 of the 11-pixel cell, clear of the frame on
  // its edge. The lowest one, i = 2, covers rows 6 to 8 of column 4.
  static constexpr int kTops[7] = {4, 5, 6, 5, 4, 3, 2};
  painter.SetColor(kFrameGrey);
  const Rect all{0, 0, 3 * kCell, kCell};
  for (int i = 0; i < 7; ++i) painter.FillRectClipped({cell.x + 2 + i, cell.y + kTops[i], 1, 3}, kFrameGrey, alpha, all);
}

}  // namespace

OwnerDrawnControl::OwnerDrawnControl(int controlId, std::uint32_t flags) : ListBoxControl(controlId, flags) {
  Painter painter;
  painter.InitMemory();
  painter.SetBitmapSize({3 * kCell, kCell});
  const Rect all{0, 0, 3 * kCell, kCell};
  painter.SetWidgetRect(all);
  painter.FillSolidRect(all, 0xFFFFFF, all);
  for (int k = 0; k < 3; ++k) painter.DrawFrame({k * kCell, 0, kCell, kCell}, kFrameGrey, all);
  DrawTick(painter, {kCell, 0}, 255);
  // The same tick at alpha 64 gives the faint mark of a partly checked row. The cells must stay in
  // the order of the state numbers, because drawing picks a cell by state.
  DrawTick(painter, {2 * kCell, 0}, 64);
  checkStrip_.CreateCompatible({3 * kCell, kCell});
  painter.CopyToBitmap({0, 0}, checkStrip_);
  painter.Finish();
}

int OwnerDrawnControl::GetCheck(int index) const {
  return index >= 0 && index < static_cast<int>(states_.size()) ? states_[static_cast<std::size_t>(index)] : 0;
}

void OwnerDrawnControl::InvalidateRow(int row) {
  RECT r{};
  // The row is not erased first (FALSE), because DrawItemContent fills its whole background
  // anyway.
  if (Hwnd() != nullptr &&
      SendMessageW(static_cast<HWND>(Hwnd()), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)) !=
          LB_ERR)
    InvalidateRect(static_cast<HWND>(Hwnd()), &r, FALSE);
}

bool OwnerDrawnControl::SetCheck(int index, int state) {
  if (index < 0 || index >= static_cast<int>(states_.size()) || states_[static_cast<std::size_t>(index)] == state)
    return false;
  states_[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(state);
  InvalidateRow(index);
  return true;
}

bool OwnerDrawnControl::InsertItem(const std::wstring& text, int state) {
  const int index = GetCount();
  if (!InsertAt(0, index, text)) return false;
  // InsertAt has just put a 0 at this index; that holds as long as the vector has one entry per
  // counted row.
  states_[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(state);
  return true;
}

bool OwnerDrawnControl::InsertAt(std::intptr_t data, int index, const std::wstring& text) {
  if (!ListBoxControl::InsertAt(data, index, text)) return false;
  const std::size_t at = std::min(static_cast<std::size_t>(index), states_.size());
  states_.insert(states_.begin() + static_cast<std::ptrdiff_t>(at), 0);
  return true;
}

bool OwnerDrawnControl::DeleteAt(int index) {
  if (Hwnd() == nullptr) return false;
  const int current = GetSelection();
  SendMessageW(static_cast<HWND>(Hwnd()), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  if (index >= 0 && index < static_cast<int>(states_.size())) states_.erase(states_.begin() + index);
  // The row below the deleted one has moved up to its index, so selecting that index again keeps
  // the current row in the same place.
  if (current == index) Select(index);
  if (updating == 0) UpdateWindow(static_cast<HWND>(Hwnd()));
  return true;
}

bool OwnerDrawnControl::MoveItem(std::intptr_t data, std::intptr_t beforeData) {
  const int from = FindItemData(data);
  if (from < 0) return false;
  // The state is taken out before the rows are reordered and goes back in at the index where the
  // item is found afterwards, so it travels with its item.
  const std::uint8_t state = states_[static_cast<std::size_t>(from)];
  states_.erase(states_.begin() + from);
  const bool moved = ListBoxControl::MoveItem(data, beforeData);
  const int to = FindItemData(data);
  if (moved && to >= 0)
    states_.insert(states_.begin() + std::min<std::ptrdiff_t>(to, static_cast<std::ptrdiff_t>(states_.size())), state);
  // Restores one entry per counted row whichever way the move ended; entries added here are
  // unchecked.
  states_.resize(static_cast<std::size_t>(GetCount()), 0);
  return moved;
}

void OwnerDrawnControl::Clear() {
  ListBoxControl::Clear();
  states_.clear();
}

void OwnerDrawnControl::DrawItemContent(Painter& painter, int index, bool selected, bool disabled, const Rect& item,
                                        const Rect& clip) {
  painter.FillSolidRect(item, RowBackground(selected), clip);
  const int cell = checkStrip_.Size().height;
  const int state = GetCheck(index);
  // The square is the window through which the strip shows, and the strip's origin moves left by
  // one cell per state. With 11-pixel cells, state 2 puts the origin at 2 - 22 = -20, so the
  // square at x = 2 shows strip columns 22 to 32.
  Rect square{2, item.y + (item.height - cell) / 2, cell, cell};
  if (IntersectRect(square, clip)) painter.DrawBitmapPart({2 - state * cell, item.y + (item.height - cell) / 2}, square,
                                                          checkStrip_, 255);
  painter.SetColor(RowText(selected, disabled));
  DrawRowText(painter, index, cell + 6, item);
}

void OwnerDrawnControl::ToggleRow(int row, WidgetEvent& event) {
  // The given row decides for all: anything but 1 becomes 1, so a partly checked row turns
  // checked. The other selected rows take that same state instead of each being inverted.
  const int state = GetCheck(row) != 1 ? 1 : 0;
  // The rows are collected before any state changes, so a handler that alters the selection cannot
  // change which rows this toggle covers.
  std::vector<int> rows;
  if (IsMultiple() && IsSelected(row)) {
    for (int i = 0; i < GetCount(); ++i)
      if (IsSelected(i)) rows.push_back(i);
  } else {
    rows.push_back(row);
  }
  for (int r : rows)
    if (SetCheck(r, state)) OnCheckChanged(r, event);
  if (Hwnd() != nullptr) UpdateWindow(static_cast<HWND>(Hwnd()));
}

bool OwnerDrawnControl::OnLeftDown(WidgetEvent& event) {
  const int cell = checkStrip_.Size().height;
  const int h = ItemHeight();
  if (h <= 0 || !(event.x > 1 && event.x < cell + 2) || event.y < 0) return false;
  // Must match the square DrawItemContent paints. With rows 16 high and an 11-pixel cell, y = 37
  // lies in the row starting at 32; the box covers 34 to 44, and the row is the third one visible.
  const int cellTop = event.y - event.y % h + (h - cell) / 2;
  if (event.y < cellTop || event.y >= cellTop + cell) return false;
  const int row = TopIndex() + event.y / h;
  if (row >= GetCount()) return false;
  ToggleRow(row, event);
  return true;
}

bool OwnerDrawnControl::OnKey(int virtualKey, int keyFlags) {
  if (virtualKey != VK_SPACE) return false;
  // The release of Space is reported as handled but toggles nothing, so one key stroke acts once.
  if ((keyFlags & kKeyReleased) != 0) return true;
  const int count = GetCount();
  if (count == 0) return true;
  WidgetEvent event{kEventControlCommand, static_cast<std::uint32_t>(keyFlags)};
  if ((keyFlags & kKeyShift) != 0) {
    bool anyUnchecked = false;
    // A partly checked row counts as unchecked here, so a mixed list is first checked throughout.
    for (int i = 0; i < count && !anyUnchecked; ++i) anyUnchecked = GetCheck(i) != 1;
    for (int i = 0; i < count; ++i)
      if (SetCheck(i, anyUnchecked ? 1 : 0)) OnCheckChanged(i, event);
    Repaint();
    return true;
  }
  const int current = GetSelection();
  ToggleRow(current < 0 ? 0 : current, event);
  return true;
}
