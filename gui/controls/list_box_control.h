#pragma once
// An owner-drawn list box (windows tree): items with a data value and a
// text, single or multiple selection, tab-separated columns, an optional
// empty end row that is never counted, drawing in the theme's colours, and
// its keys and clicks offered to the operations below first. Without a
// control every operation answers 0, false or an empty text.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls/control_wrapper.h"
#include "gui/controls/theme_palette.h"
#include "gui/widgets/widget_event.h"

class ListBoxControl : public ControlWrapper {
 public:
  explicit ListBoxControl(int controlId = 0, std::uint32_t flags = 0)
      : ControlWrapper(kControlListBox, controlId, flags) {}

  void Attach(void* hwnd) override;

  // Item operations.
  virtual bool InsertAt(std::intptr_t data, int index, const std::wstring& text);
  // The item that was current stays current by its index (now the next one).
  virtual bool DeleteAt(int index);
  // Moves the item with the data in front of the item with beforeData (to
  // the end without one).
  virtual bool MoveItem(std::intptr_t data, std::intptr_t beforeData);
  // Fills the row and draws its text (in its columns with tab positions).
  virtual void DrawItemContent(Painter& painter, int index, bool selected, bool disabled, const Rect& item,
                               const Rect& clip);
  // Input offered first; true takes it from the list box.
  virtual bool OnKey(int virtualKey, int keyFlags);
  virtual bool OnLeftDown(WidgetEvent& /*event*/) { return false; }
  virtual bool OnLeftUp(WidgetEvent& /*event*/) { return false; }
  virtual bool OnRightDown(WidgetEvent& /*event*/) { return false; }
  virtual bool OnRightUp(WidgetEvent& /*event*/) { return false; }
  virtual void OnTopIndexChanged() {}
  // Empties the list (the end row comes back).
  virtual void Clear();

  int GetCount() const;
  std::wstring GetItemText(int index) const;
  std::intptr_t GetItemData(int index) const;
  // -1 when no item (the end row aside) has the data.
  int FindItemData(std::intptr_t data) const;
  // The current row: the caret with multiple selection.
  int GetSelection() const;
  std::intptr_t GetSelectedData() const { return GetItemData(GetSelection()); }
  bool Select(int index);
  bool IsSelected(int index) const;
  bool AddToSelection(int index);
  bool ClearSelection();
  // In front of the item with beforeData, else at the end (above the end
  // row).
  bool AddItem(std::intptr_t data, std::intptr_t beforeData, const std::wstring& text);
  bool AddItem(std::intptr_t data, const std::wstring& text) { return AddItem(data, 0, text); }
  // A new text for the item, its data kept.
  bool SetItem(int index, const std::wstring& text);
  void EndUpdate();
  bool DrawItem(void* drawItemStruct) override;

  // While non-zero, item operations neither update nor redraw the list.
  int updating = 0;
  // x of each column of the item texts; empty: no columns.
  std::vector<int> tabPositions;
  int LastTopIndex() const { return lastTopIndex_; }

  // The theme colours of a row.
  ColorValue RowBackground(bool selected) const;
  ColorValue RowText(bool selected, bool disabled) const;

 protected:
  bool IsMultiple() const { return (Flags() & kControlMultiSelect) != 0; }
  // The text in its columns from x (or from the tab positions).
  void DrawRowText(Painter& painter, int index, int x, const Rect& item);
  int ItemHeight() const;
  int TopIndex() const;
  void Repaint();

 private:
  friend std::intptr_t ListBoxSubclassProc(struct HWND__*, unsigned, std::uintptr_t, std::intptr_t);
  int lastTopIndex_ = 0;
};
