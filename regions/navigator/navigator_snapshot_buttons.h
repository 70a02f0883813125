#pragma once
// The nine zoom snapshot buttons (labelled 1 to 9) and the add button of
// the navigator: which of them stand in the pane and where (from
// LayOutSnapshotButtons), which one the pointer is over, and which show the
// match highlight of a snapshot that the view shows.

#include <array>
#include <cstdint>

#include "regions/navigator/navigator_snapshot_button.h"
#include "regions/navigator/snapshot_button_layout.h"

class Bitmap;
class Widget;

class NavigatorSnapshotButtons {
 public:
  static constexpr std::int32_t kAddId = 65700;
  // IndexOf's answer for the add button.
  static constexpr int kAddButton = kMaxSnapshotButtons;

  NavigatorSnapshotButtons(NavigatorSnapshotButton::HoverHandler onHover, Bitmap* addIcon, Bitmap* addHighlight);

  // Takes the shown count and group breaks; whether they changed.
  bool Regroup(const SnapshotGrouping& grouping) noexcept;
  const SnapshotGrouping& Grouping() const noexcept { return grouping_; }
  // Attaches the buttons the layout shows to the pane at their places,
  // with the button roundness, and removes the others.
  void Place(Widget& pane, const SnapshotButtonsLayout& layout, int roundness);
  void RemoveAll();

  // 0..8 for a snapshot button that sent an event (its data1), kAddButton
  // for the add button, else -1.
  int IndexOf(std::uintptr_t sender) const noexcept;
  NavigatorSnapshotButton& Button(int index) { return buttons_[static_cast<std::size_t>(index)]; }
  const NavigatorSnapshotButton& Button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
  ButtonControl& AddButton() noexcept { return add_; }
  const ButtonControl& AddButton() const noexcept { return add_; }
  // How many snapshot buttons stand in the pane.
  int Attached() const noexcept { return attached_; }

  // The match highlight of the shown buttons; repaints the changed ones.
  void ShowMatches(const std::array<bool, kMaxSnapshotButtons>& matches);

  int Hovered() const noexcept { return hovered_; }
  void SetHovered(int index) noexcept { hovered_ = index; }

 private:
  std::array<NavigatorSnapshotButton, kMaxSnapshotButtons> buttons_;
  SnapshotAreaButton add_;
  SnapshotGrouping grouping_;
  int attached_ = 0;
  int hovered_ = -1;
};
