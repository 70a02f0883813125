/*
 * Works out a toolbar row in steps over one list of slots. PlanToolbarSpacing sets the gap after
 * each slot and PlanToolbarFaces the button shapes, both from ids and join groups. PlaceToolbarRow
 * then turns measured widths and those gaps into rectangles, so the spacing must be planned before
 * it runs.
 */
#include "regions/toolbar/toolbar_layout.h"

#include <algorithm>

#include "gui/widgets/widget.h"

namespace {

bool IsStretchOrSlice(std::int32_t id) { return id == toolbar_element::kStretch || id == toolbar_element::kSlice; }

}  // namespace

// Group 1 is the buttons whose faces can merge with a neighbour, and -1 a second group that sits
// close together but gets no face here. Everything else is 0 and stands apart.
std::int32_t JoinGroupOf(std::int32_t id) noexcept {
  if ((id >= 65729 && id <= 65732) || (id >= 65734 && id <= 65745) || (id >= 65751 && id <= 65754) ||
      (id >= 65759 && id <= 65762) || (id >= 65764 && id <= 65767))
    return 1;
  if (id == 65749 || id == 65750 || id == 65763 || (id >= 65768 && id <= 65772)) return -1;
  return 0;
}

bool IsToolbarLayoutItem(std::int32_t id) noexcept {
  // Relies on the layout items' ids forming one unbroken range from kSpace to kRightAlign.
  return id >= toolbar_element::kSpace && id <= toolbar_element::kRightAlign;
}

void PlanToolbarSpacing(std::span<ToolbarSlot> slots, std::int32_t s) noexcept {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    ToolbarSlot& slot = slots[i];
    if (slot.id == toolbar_element::kSlice || slot.id == toolbar_element::kStretch || slot.id == toolbar_element::kCenterAlign ||
        slot.id == toolbar_element::kRightAlign) {
      slot.spacing = 0;
      continue;
    }
    if (slot.id == toolbar_element::kSpace) {
      // Tops up the gap before it, which the left-to-right pass has already set. With s = 8, a
      // joined button before a space has spacing 1, so the space adds 7 and the two make 8.
      slot.spacing = i > 0 && slots[i - 1].spacing < s ? s - slots[i - 1].spacing : s;
      continue;
    }
    // Stretches and slices take no spacing, so the gap depends on the first slot beyond them.
    std::size_t next = i + 1;
    while (next < slots.size() && IsStretchOrSlice(slots[next].id)) ++next;
    // The last slot and ungrouped ones get the full s; two of group -1 get 2; other grouped
    // neighbours, or a space, get 1.
    if (next == slots.size() || slot.joinGroup == 0)
      slot.spacing = s;
    else if (slot.joinGroup == -1 && slots[next].joinGroup == -1)
      slot.spacing = 2;
    else if (slots[next].joinGroup != 0 || slots[next].id == toolbar_element::kSpace)
      slot.spacing = 1;
    else
      slot.spacing = s;
  }
}

void PlanToolbarFaces(std::span<ToolbarSlot> slots) noexcept {
  const auto n = static_cast<std::ptrdiff_t>(slots.size());
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    ToolbarSlot& slot = slots[static_cast<std::size_t>(i)];
    if (slot.joinGroup != 1) continue;
    // The search passes over stretches but stops at a slice, which flattens the edge without
    // marking the button as joined.
    std::ptrdiff_t left = i - 1;
    while (left >= 0 && slots[static_cast<std::size_t>(left)].id == toolbar_element::kStretch) --left;
    std::ptrdiff_t right = i + 1;
    while (right < n && slots[static_cast<std::size_t>(right)].id == toolbar_element::kStretch) ++right;
    const ToolbarSlot* l = left >= 0 ? &slots[static_cast<std::size_t>(left)] : nullptr;
    const ToolbarSlot* r = right < n ? &slots[static_cast<std::size_t>(right)] : nullptr;
    slot.joinedLeft = l != nullptr && l->joinGroup != 0;
    slot.joinedRight = r != nullptr && r->joinGroup != 0;
    const bool flatLeft = slot.joinedLeft || (l != nullptr && l->id == toolbar_element::kSlice);
    const bool flatRight = slot.joinedRight || (r != nullptr && r->id == toolbar_element::kSlice);
    // Three group 1 buttons in a row become flat right, flat and flat left, so just the outer ends
    // stay round.
    slot.faceKind = flatLeft && flatRight ? kFaceFlat : flatLeft ? kFaceFlatLeft : flatRight ? kFaceFlatRight : kFaceRound;
  }
}

void PlaceToolbarRow(std::span<ToolbarSlot> slots, std::int32_t width, std::int32_t s, std::int32_t h) noexcept {
  std::int32_t total = s;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    ToolbarSlot& slot = slots[i];
    // Each stretch directly after a group 1 button widens it by h / 7: two at h = 28 add 8. The
    // width is added to in place, so every call needs freshly measured widths.
    if (slot.joinGroup == 1 && slot.element != nullptr)
      for (std::size_t j = i + 1; j < slots.size() && slots[j].id == toolbar_element::kStretch; ++j) slot.rect.width += h / 7;
    if (slot.element != nullptr) total += slot.rect.width;
    total += slot.spacing;
  }
  // When the row is too narrow nothing is shrunk; the slots run on past the right edge.
  std::int32_t free = std::max(0, width - total);
  std::int32_t x = s;
  for (ToolbarSlot& slot : slots) {
    if (slot.id == toolbar_element::kCenterAlign) {
      // Half the free space goes before the centred part and the rest is kept for a later right
      // align: 101 splits into 50 and 51.
      x += free / 2;
      free -= free / 2;
    } else if (slot.id == toolbar_element::kRightAlign) {
      x += free;
      free = 0;
    } else if (slot.element != nullptr) {
      slot.rect = {x, s, slot.rect.width, h};
      x += slot.rect.width;
    }
    x += slot.spacing;
  }
}

// Integer division rounds down: h = 28 with roundness 50 gives 1400 / 700 = 2.
std::int32_t ToolbarButtonPadding(std::int32_t h, std::int32_t roundness) noexcept { return h * roundness / 700; }
