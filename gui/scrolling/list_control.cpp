#include "gui/scrolling/list_control.h"

#include <algorithm>

#include "gui/scrolling/scroll_input.h"

ListControl::ListControl() : touchMode_(CurrentScrollInput().LastInputFromTouch()) {
  focusable = true;
  scrollBar_.style = ScrollBarBase::kVertical;
  scrollBar_.lineStep = rowHeight_;
}

ListControl::~ListControl() = default;

std::int32_t ListControl::RowCount() const {
  return virtualRowCount != 0 ? virtualRowCount : static_cast<std::int32_t>(rows_.size());
}

std::int64_t ListControl::ContentHeight() const { return std::int64_t{RowCount()} * rowHeight_; }

std::int32_t ListControl::ClampRow(std::int32_t row) const { return std::clamp(row, 0, std::max(RowCount() - 1, 0)); }

std::int32_t ListControl::RowAt(std::int32_t y) const {
  return static_cast<std::int32_t>((std::int64_t{scrollOffset_} + y) / rowHeight_);
}

int ListControl::FocusRowLineChange(std::int32_t line, std::int32_t rowHeight) {
  if (line <= 0 || line >= rowHeight - 1) return -80;
  return line * 40 / (rowHeight - 1) - 20;
}

void ListControl::SetRowHeight(std::int32_t height) {
  // Rows are divided by their height and by their height less one.
  height = std::max(height, kMinimumRowHeight);
  if (height == rowHeight_) return;
  rowHeight_ = height;
  scrollBar_.lineStep = height;
  UpdateScrollRange();
  InvalidateAll();
}

void ListControl::UpdateScrollRange() {
  if (updateDepth_ != 0) return;
  const std::int64_t content = ContentHeight();
  const std::int32_t height = RectRef().height;
  if (scrollBar_.Parent() != nullptr) {
    scrollBar_.SetRange(0, content, height, scrollOffset_);
    SetVertical(0, 0);
  } else if (content > height) {
    const double total = static_cast<double>(content);
    if (SetVertical(scrollOffset_ / total, height / total)) Show();
  } else {
    SetVertical(0, 0);
  }
}

void ListControl::EndUpdate() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ != 0) return;
  UpdateScrollRange();
  InvalidateAll();
}

void ListControl::Clear() {
  rows_.clear();
  ScrollToRow(0);
  if (currentRow_ != 0) {
    currentRow_ = 0;
    OnCurrentRowChanged(0);
  }
  selectedCount_ = 0;
  scrollOffset_ = 0;
  if (updateDepth_ == 0) {
    UpdateScrollRange();
    scrollBar_.SetPosition(0);
    InvalidateAll();
  }
}

void ListControl::SetScrollPosition(std::int32_t y) {
  const std::int64_t content = ContentHeight();
  const std::int32_t height = RectRef().height;
  if (y < 0)
    y = 0;
  else if (content > height)
    y = static_cast<std::int32_t>(std::min<std::int64_t>(y, content - height));
  else
    y = 0;
  if (y == scrollOffset_) return;
  scrollOffset_ = y;
  if (updateDepth_ == 0) {
    UpdateScrollRange();
    InvalidateAll();
  }
  OnScrolled();
}

void ListControl::InvalidateRows(std::int32_t first, std::int32_t last) {
  if (updateDepth_ != 0 || last < first) return;
  const std::int64_t top = std::int64_t{first} * rowHeight_ - scrollOffset_;
  const std::int64_t bottom = (std::int64_t{last} + 1) * rowHeight_ - scrollOffset_;
  const std::int64_t height = RectRef().height;
  const std::int64_t clippedTop = std::clamp<std::int64_t>(top, -1, height);
  const std::int64_t clippedBottom = std::clamp<std::int64_t>(bottom, -1, height);
  if (clippedBottom <= clippedTop) return;
  Invalidate({0, static_cast<std::int32_t>(clippedTop), RectRef().width,
              static_cast<std::int32_t>(clippedBottom - clippedTop)});
}

void ListControl::ScrollToRow(std::int32_t row) {
  row = ClampRow(row);
  const std::int32_t old = focusRow_;
  focusRow_ = row;
  const std::int32_t height = RectRef().height;
  if (height > 0) {
    const std::int64_t top = std::int64_t{row} * rowHeight_;
    const std::int64_t bottom = top + rowHeight_;
    if (top < scrollOffset_) {
      SetScrollPosition(static_cast<std::int32_t>(top));
    } else if (bottom > std::int64_t{scrollOffset_} + height) {
      SetScrollPosition(static_cast<std::int32_t>(bottom - height));
    } else if (old != row) {
      InvalidateRows(old, old);
      InvalidateRows(row, row);
    }
  }
  if (old != row) OnFocusRowChanged(row);
}

void ListControl::SetCurrentRow(std::int32_t row) {
  row = ClampRow(row);
  if (row == currentRow_) return;
  currentRow_ = row;
  OnCurrentRowChanged(row);
}

void ListControl::SetRowState(std::int32_t row, bool selected, bool notify) {
  if (!multiSelect || row < 0 || row >= static_cast<std::int32_t>(rows_.size())) return;
  ListRow& record = rows_[static_cast<std::size_t>(row)];
  if (record.selected == selected) return;
  record.selected = selected;
  selectedCount_ += selected ? 1 : -1;
  OnRowStateChanged(row, selected, notify);
  if (notify) OnSelectionChanged(row, selected);
  InvalidateRows(row, row);
}

void ListControl::SelectRow(std::int32_t row, bool notify) {
  const auto records = static_cast<std::int32_t>(rows_.size());
  if (!multiSelect || row < 0 || row >= records) return;
  if (selectedCount_ == 0) {
    SetRowState(row, true, notify);
    return;
  }
  if (selectedCount_ == 1 && rows_[static_cast<std::size_t>(row)].selected) return;
  std::int32_t firstOff = records, lastOff = -1;
  for (std::int32_t i = 0; i < records; ++i) {
    ListRow& record = rows_[static_cast<std::size_t>(i)];
    const bool wanted = i == row;
    if (record.selected == wanted) continue;
    record.selected = wanted;
    OnRowStateChanged(i, wanted, notify);
    if (notify) OnSelectionChanged(i, wanted);
    if (!wanted) {
      firstOff = std::min(firstOff, i);
      lastOff = std::max(lastOff, i);
    }
  }
  selectedCount_ = 1;
  InvalidateRows(firstOff, lastOff);
  InvalidateRows(row, row);
}

void ListControl::SelectRange(std::int32_t row, bool add) {
  if (!multiSelect) return;
  const auto records = static_cast<std::int32_t>(rows_.size());
  const std::int32_t low = std::min(row, currentRow_);
  const std::int32_t high = std::max(row, currentRow_);
  std::int32_t firstChanged = records, lastChanged = -1;
  const auto change = [&](std::int32_t i, bool wanted) {
    ListRow& record = rows_[static_cast<std::size_t>(i)];
    if (record.selected == wanted) return;
    record.selected = wanted;
    selectedCount_ += wanted ? 1 : -1;
    OnRowStateChanged(i, wanted, true);
    OnSelectionChanged(i, wanted);
    firstChanged = std::min(firstChanged, i);
    lastChanged = std::max(lastChanged, i);
  };
  if (add) {
    for (std::int32_t i = std::max(low, 0); i <= std::min(high, records - 1); ++i) change(i, true);
  } else {
    for (std::int32_t i = 0; i < records; ++i) change(i, i >= low && i <= high);
  }
  InvalidateRows(firstChanged, lastChanged);
  InvalidateRows(std::max(low, 0), std::min(high, records - 1));
}

std::int32_t ListControl::RowOfData(const void* data) const {
  const std::int32_t count = std::min(RowCount(), static_cast<std::int32_t>(rows_.size()));
  for (std::int32_t i = 0; i < count; ++i)
    if (rows_[static_cast<std::size_t>(i)].data == data) return i;
  return -1;
}

bool ListControl::IsRowSelected(std::int32_t row) const {
  if (!multiSelect) return row == focusRow_;
  return row >= 0 && row < static_cast<std::int32_t>(rows_.size()) && rows_[static_cast<std::size_t>(row)].selected;
}

void ListControl::OnFocusChanged(bool) { InvalidateAll(); }

void ListControl::OnFocusMoved(std::int32_t) {
  WidgetEvent event;
  event.code = kEventListSelectionChanged;
  event.data1 = reinterpret_cast<std::uintptr_t>(this);
  SendEvent(event);
}

void ListControl::OnResized() {
  const std::int32_t width = RectRef().width;
  const std::int32_t height = RectRef().height;
  const bool sideBar = scrollBarSide == kBarLeft || scrollBarSide == kBarRight;
  const std::int32_t barWidth = !touchMode_ && sideBar ? CurrentScrollInput().ScrollBarThickness(true) : 0;
  Rect bar{0, 0, barWidth, height};
  if (scrollBarSide == kBarLeft)
    bar.x = (scrollBarBorders & kBarLeft) != 0 ? 1 : 0;
  else
    bar.x = width - barWidth - ((scrollBarBorders & kBarRight) != 0 ? 1 : 0);
  if ((scrollBarBorders & 2) != 0) {
    bar.y = 1;
    bar.height -= 1;
  }
  if ((scrollBarBorders & 8) != 0) bar.height -= 1;
  contentRect_ = {0, 0, width, height};
  const std::int64_t content = ContentHeight();
  if (height / rowHeight_ >= RowCount())
    scrollOffset_ = 0;
  else
    scrollOffset_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(scrollOffset_, 0, content - height));
  if (barWidth > 0 && barWidth < width && bar.height >= 3 * barWidth + 2) {
    if (scrollBar_.Parent() == nullptr) scrollBar_.SetParent(this);
    scrollBar_.SetRect(bar);
    if (scrollBarSide == kBarLeft) {
      contentRect_.x = bar.x + barWidth;
      contentRect_.width -= contentRect_.x;
    } else {
      contentRect_.width = bar.x;
    }
  } else {
    scrollBar_.Detach();
  }
  UpdateScrollRange();
}

std::int32_t ListControl::PaintVisibleRows(Painter& painter, const Rect& clip) {
  const std::int32_t count = RowCount();
  const std::int32_t height = RectRef().height;
  const std::int32_t first = scrollOffset_ / rowHeight_;
  const auto lastVisible = static_cast<std::int32_t>((std::int64_t{height} + scrollOffset_ - 1) / rowHeight_);
  const std::int32_t last = std::min(lastVisible, count - 1);
  std::int32_t bottom = 0;
  for (std::int32_t row = first; row <= last; ++row) {
    const Rect rowRect{contentRect_.x, static_cast<std::int32_t>(std::int64_t{row} * rowHeight_ - scrollOffset_),
                       contentRect_.width, rowHeight_};
    bottom = rowRect.Bottom();
    Rect visible;
    if (!IntersectRectangles(visible, rowRect, clip)) continue;
    PaintRow(painter, row, IsRowSelected(row), rowRect, visible);
  }
  return bottom;
}
