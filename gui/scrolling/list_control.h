#pragma once
// The toolkit's own list: rows of one fixed height drawn by the program,
// single selection (the focus row is the selection) or multiple selection
// (each row record carries its own flag), a focus row and a current row
// (the anchor of range selections), the keyboard, the wheel (three rows a
// notch), touch panning beyond 20 pixels, and either a skinned scroll bar
// at one edge or, in touch mode and where no bar fits, the fading
// indicators of its base.
//
// A plain press on a row that is already selected in a multiple selection
// is decided at its release, so that a drag started from it carries the
// whole selection. Rows are records (a data pointer, not owned, and the
// selected flag) or, with virtualRowCount, a count without data. Derived
// views supply row drawing and texts and follow the changes through the
// hooks; they batch changes between BeginUpdate and EndUpdate.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls/theme_palette.h"
#include "gui/scrolling/scroll_bar_base.h"
#include "gui/scrolling/scroll_indicator.h"

class Font;

struct ListRow {
  void* data = nullptr;
  bool selected = false;
};

// Key codes the list answers (the system's virtual keys).
enum ListKey : int {
  kListKeySpace = 0x20,
  kListKeyPageUp = 0x21,
  kListKeyPageDown = 0x22,
  kListKeyEnd = 0x23,
  kListKeyHome = 0x24,
  kListKeyUp = 0x26,
  kListKeyDown = 0x28,
};

class ListControl : public ScrollIndicator {
 public:
  static constexpr std::int32_t kMinimumRowHeight = 2;
  static constexpr std::int32_t kWheelRows = 3;
  static constexpr std::int32_t kPanThreshold = 20;
  // Sides of the scroll bar.
  static constexpr std::int32_t kBarLeft = 1;
  static constexpr std::int32_t kBarRight = 4;

  ListControl();
  ~ListControl() override;

  // Rows at least two pixels high.
  void SetRowHeight(std::int32_t height);
  std::int32_t RowHeight() const { return rowHeight_; }
  // Records, or virtualRowCount when it is set.
  std::int32_t RowCount() const;
  std::vector<ListRow>& Rows() { return rows_; }
  const std::vector<ListRow>& Rows() const { return rows_; }

  void UpdateScrollRange();
  void BeginUpdate() { ++updateDepth_; }
  // Ends a batch; the last one updates the range and repaints.
  void EndUpdate();
  bool IsUpdating() const { return updateDepth_ != 0; }
  // Removes every record and scrolls back to the top.
  void Clear();
  // Clamped to the content; a change repaints and calls OnScrolled.
  void SetScrollPosition(std::int32_t y);
  std::int32_t ScrollPosition() const { return scrollOffset_; }
  // Makes the row (clamped) the focus row and scrolls it into view.
  void ScrollToRow(std::int32_t row);
  void SetCurrentRow(std::int32_t row);
  // Multiple selection only: the row becomes the only selected one.
  void SelectRow(std::int32_t row, bool notify);
  void SetRowState(std::int32_t row, bool selected, bool notify);
  // The rows from the current row to `row`: added to the selection, or
  // replacing it.
  void SelectRange(std::int32_t row, bool add);
  // The first row whose record holds data; -1 when none.
  std::int32_t RowOfData(const void* data) const;
  bool IsRowSelected(std::int32_t row) const;
  std::int32_t FocusRow() const { return focusRow_; }
  std::int32_t CurrentRow() const { return currentRow_; }
  std::int32_t SelectedCount() const { return selectedCount_; }
  bool IsTouchMode() const { return touchMode_; }
  ScrollBarBase& Bar() { return scrollBar_; }
  const Rect& ContentRect() const { return contentRect_; }
  // The lightness change of pixel line `line` of a focus row.
  static int FocusRowLineChange(std::int32_t line, std::int32_t rowHeight);

  void OnFocusChanged(bool focused) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  void PaintOver(Painter& painter, const Rect& clip) override;
  bool OnGesture(WidgetEvent& event) override;
  bool OnMouseButton(WidgetEvent& event) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnWheel(WidgetEvent& event) override;
  bool OnKey(int virtualKey, int keyFlags) override;
  bool HandleEvent(WidgetEvent& event) override;

  // Hooks; all do nothing here except OnFocusMoved, which sends the
  // bubbling kEventListSelectionChanged so that a parent learns that the
  // user moved the focus.
  virtual void OnFocusRowChanged(std::int32_t /*row*/) {}
  virtual void OnCurrentRowChanged(std::int32_t /*row*/) {}
  virtual void OnRowStateChanged(std::int32_t /*row*/, bool /*selected*/, bool /*notify*/) {}
  virtual void OnFocusMoved(std::int32_t row);
  virtual void OnCurrentMoved() {}
  virtual void OnSelectionChanged(std::int32_t /*row*/, bool /*selected*/) {}
  virtual void OnScrolled() {}
  // Draws one row; by default its background and its text.
  virtual void PaintRow(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect, const Rect& clip);
  virtual std::wstring GetRowText(std::int32_t /*row*/) { return {}; }

  // 1 at the left, 4 at the right, anything else: no scroll bar.
  std::int32_t scrollBarSide = 0;
  std::int32_t scrollBarBorders = 15;
  ColorValue backgroundColor = 0xFFFFFFFF;
  std::int32_t shadowSides = 0;
  const Font* font = nullptr;
  bool multiSelect = false;
  std::int32_t virtualRowCount = 0;

 protected:
  void PaintRowBackground(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect, const Rect& clip);
  // Calls PaintRow for each visible row meeting the clip; the bottom of
  // the last painted row.
  std::int32_t PaintVisibleRows(Painter& painter, const Rect& clip);

 private:
  std::int64_t ContentHeight() const;
  std::int32_t RowAt(std::int32_t y) const;
  std::int32_t ClampRow(std::int32_t row) const;
  void InvalidateRows(std::int32_t first, std::int32_t last);
  void MoveFocus(std::int32_t row, int keyFlags);
  bool OnSpace(int keyFlags);
  // Ctrl+click and Ctrl+Space: the focus row flips and becomes the anchor.
  void ToggleFocusRowAsAnchor();

  ScrollBarBase scrollBar_;
  Rect contentRect_;
  std::int32_t rowHeight_ = 16;
  std::vector<ListRow> rows_;
  std::int32_t focusRow_ = 0;
  std::int32_t currentRow_ = 0;
  std::int32_t selectedCount_ = 0;
  std::int32_t updateDepth_ = 0;
  std::int32_t scrollOffset_ = 0;
  bool touchMode_ = false;
  std::int32_t panGesture_ = 0;
  bool panning_ = false;
  std::int32_t panStartOffset_ = 0;
  Point panStartPoint_;
  std::int32_t deferredPress_ = 0;
};
