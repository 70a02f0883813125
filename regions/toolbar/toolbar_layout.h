#pragma once
// The row arithmetic of a toolbar pane: which elements join into button
// groups, the gap after each slot, the face kinds of joined buttons, and
// where each slot goes once its width is measured. No widgets are touched
// here; the pane applies the plan.

#include <cstdint>
#include <memory>
#include <span>

#include "editor/profiles/toolbar_catalogue.h"
#include "gui/geometry/rect.h"

class Widget;

// 1 for the buttons with rounded faces, -1 for the readouts, 0 otherwise.
std::int32_t JoinGroupOf(std::int32_t id) noexcept;
// Space, Slice, Stretch, CenterAlign and RightAlign: slots without a widget.
bool IsToolbarLayoutItem(std::int32_t id) noexcept;

// Face kinds of a button (both ends rounded, flat right, flat left, both
// flat).
enum ToolbarFaceKind : std::int32_t { kFaceRound = 0, kFaceFlatRight = 1, kFaceFlatLeft = 2, kFaceFlat = 5 };

struct ToolbarSlot {
  std::int32_t id = 0;
  std::int32_t joinGroup = 0;
  std::unique_ptr<Widget> element;
  std::int32_t spacing = 0;  // after this slot
  bool joinedLeft = false;
  bool joinedRight = false;
  std::int32_t faceKind = kFaceRound;  // of a group-1 button
  Rect rect;                           // as measured and placed
};

// The gap after every slot for the spacing unit s.
void PlanToolbarSpacing(std::span<ToolbarSlot> slots, std::int32_t s) noexcept;
// Joined sides and face kinds of the group-1 slots.
void PlanToolbarFaces(std::span<ToolbarSlot> slots) noexcept;
// Places the slots in a row of the width: each slot's rect.width holds its
// measured width (0 for layout items); buttons are widened by the Stretch
// slots after them, the align items take the free width, and every slot
// gets its x, y = s and height h.
void PlaceToolbarRow(std::span<ToolbarSlot> slots, std::int32_t width, std::int32_t s, std::int32_t h) noexcept;
// The rounded side's inner padding of a button face of height h.
std::int32_t ToolbarButtonPadding(std::int32_t h, std::int32_t roundness) noexcept;
