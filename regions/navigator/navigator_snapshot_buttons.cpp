/*
 * Keeps a fixed set of buttons for the navigator's whole life and shows or hides them by setting
 * or clearing their parent. The navigator first stores a grouping, computes a layout from it and
 * passes that to Place; ShowMatches then sets the highlights. Events find their way back through
 * IndexOf, which compares the sender's address with those of the buttons.
 */
#include "regions/navigator/navigator_snapshot_buttons.h"

#include <utility>

namespace {

void Put(ButtonControl& button, Widget& pane, const SnapshotButtonPlace& place, int roundness) {
  button.SetFaceVariant(roundness);
  if (button.faceKind != place.kind) button.SetFaceKind(place.kind);
  button.SetHorizontalPadding(place.leftInset, place.rightInset);
  button.SetFaceRect(place.face, place.bound);
  // The parent is set last, so a button enters the pane with its face and place ready.
  if (button.Parent() != &pane) button.SetParent(&pane);
}

void Remove(ButtonControl& button) {
  if (button.Parent() != nullptr) button.SetParent(nullptr);
}

}  // namespace

NavigatorSnapshotButtons::NavigatorSnapshotButtons(NavigatorSnapshotButton::HoverHandler onHover, Bitmap* addIcon,
                                                   Bitmap* addHighlight) {
  // Each button gets its own copy of the handler.
  for (int i = 0; i < kMaxSnapshotButtons; ++i) Button(i).Init(i, onHover);
  add_.id = kAddId;
  add_.acceptsRightClick = true;
  add_.image = addIcon;
  add_.highlightImage = addHighlight;
}

bool NavigatorSnapshotButtons::Regroup(const SnapshotGrouping& grouping) noexcept {
  if (grouping == grouping_) return false;
  grouping_ = grouping;
  return true;
}

void NavigatorSnapshotButtons::Place(Widget& pane, const SnapshotButtonsLayout& layout, int roundness) {
  if (!layout.shown) {
    RemoveAll();
    return;
  }
  if (layout.addShown)
    Put(add_, pane, layout.add, roundness);
  else
    Remove(add_);
  // Runs over all nine, so buttons beyond a shrunken count leave the pane.
  for (int i = 0; i < kMaxSnapshotButtons; ++i) {
    if (i < layout.count)
      Put(Button(i), pane, layout.buttons[static_cast<std::size_t>(i)], roundness);
    else
      Remove(Button(i));
  }
  attached_ = layout.count;
}

// The grouping and the hovered index stay; Rebuild clears the grouping itself when there is no
// arrangement.
void NavigatorSnapshotButtons::RemoveAll() {
  Remove(add_);
  for (NavigatorSnapshotButton& button : buttons_) Remove(button);
  attached_ = 0;
}

int NavigatorSnapshotButtons::IndexOf(std::uintptr_t sender) const noexcept {
  if (sender == reinterpret_cast<std::uintptr_t>(&add_)) return kAddButton;
  for (int i = 0; i < kMaxSnapshotButtons; ++i)
    if (sender == reinterpret_cast<std::uintptr_t>(&Button(i))) return i;
  return -1;
}

void NavigatorSnapshotButtons::ShowMatches(const std::array<bool, kMaxSnapshotButtons>& matches) {
  for (int i = 0; i < kMaxSnapshotButtons; ++i)
    if (Button(i).IsHighlighted() != matches[static_cast<std::size_t>(i)])
      Button(i).SetHighlighted(matches[static_cast<std::size_t>(i)]);
}
