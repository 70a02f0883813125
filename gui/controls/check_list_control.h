#pragma once
// A list box with a check box before each item (windows tree): check
// states 0 unchecked, 1 checked, 2 partly checked beside the items. A click
// on a check box or Space toggles the row (every selected row when it is
// one of several selected); Shift+Space checks all, or unchecks all when
// all are checked.

#include <cstdint>
#include <functional>
#include <vector>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/list_box_control.h"

class OwnerDrawnControl : public ListBoxControl {
 public:
  explicit OwnerDrawnControl(int controlId = 0, std::uint32_t flags = 0);

  // True when the state changed.
  bool SetCheck(int index, int state);
  int GetCheck(int index) const;
  // Appends an item (data 0) above the end row with the state.
  bool InsertItem(const std::wstring& text, int state);
  // A row's state changed by a click or a key.
  virtual void OnCheckChanged(int /*index*/, WidgetEvent& /*event*/) {}

  bool InsertAt(std::intptr_t data, int index, const std::wstring& text) override;
  bool DeleteAt(int index) override;
  bool MoveItem(std::intptr_t data, std::intptr_t beforeData) override;
  void DrawItemContent(Painter& painter, int index, bool selected, bool disabled, const Rect& item,
                       const Rect& clip) override;
  bool OnKey(int virtualKey, int keyFlags) override;
  bool OnLeftDown(WidgetEvent& event) override;
  void Clear() override;

  // Three square cells side by side: unchecked, checked, partly checked.
  Bitmap& CheckStrip() { return checkStrip_; }
  const std::vector<std::uint8_t>& CheckStates() const { return states_; }

 private:
  // The rows a toggle of the row changes: every selected row when the row
  // is one of a multiple selection.
  void ToggleRow(int row, WidgetEvent& event);
  void InvalidateRow(int row);

  Bitmap checkStrip_;
  std::vector<std::uint8_t> states_;
};

// A check list whose owner hears of every row a user toggles.
class ToggleReportingCheckList : public OwnerDrawnControl {
 public:
  using OwnerDrawnControl::OwnerDrawnControl;
  std::function<void(int row)> onToggled;
  void OnCheckChanged(int index, WidgetEvent& /*event*/) override {
    if (onToggled) onToggled(index);
  }
};
