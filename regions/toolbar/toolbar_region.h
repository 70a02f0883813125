#pragma once
// The Toolbar pane: one row of toolbar elements, made from the element ids
// of its descriptor. Rebuild keeps the widgets of the longest unchanged
// prefix of the id list and makes the rest anew; the layout joins button
// groups, widens buttons by the Stretch items after them and aligns the
// row; Ctrl+wheel fixes the pane's height.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "editor/view/region.h"
#include "regions/toolbar/toolbar_layout.h"

class ToolbarRegionType;

class ToolbarRegion final : public Region {
 public:
  static constexpr std::int32_t kElementId = 65717;
  static constexpr int kHighestWheelHeight = 128;

  explicit ToolbarRegion(ToolbarRegionType& descriptor);
  ~ToolbarRegion() override;

  void Paint(Painter& painter, const Rect& clip) override;
  void OnResized() override;
  // Ctrl+wheel changes the height by the notches (fixed from then on,
  // within the least toolbar height and 128); always consumed.
  bool OnWheel(WidgetEvent& event) override;
  // Within the descriptor's limits, never below the least toolbar height.
  int ClampHeight(const TimelineView& view, int height) const override;
  void Rebuild() override;

  // The element widget of an id (its widget id is the id); none for layout
  // items and for ids without an element.
  static std::unique_ptr<Widget> CreateElement(std::int32_t id);
  // The slot's width for the element (y = s, h = height - 2s).
  static std::int32_t MeasureElement(const Widget& element, std::int32_t id, std::int32_t h);
  // The tool and its command of a tool element; false for other ids.
  static bool ToolForElement(std::int32_t id, int& tool, int& command) noexcept;

  const std::vector<ToolbarSlot>& Slots() const noexcept { return slots_; }

  // Opens the properties dialog of a pane of the editor's profile once the
  // input being handled is over (the element that asks may be rebuilt away
  // by what the dialog stores); OK applies the profile again.
  void QueueRegionProperties(RegionType& region);

 private:
  const ToolbarRegionType* Toolbar() const noexcept;
  static void RunQueuedRegionProperties(void* self);

  ObjectRef queuedRegion_;
  SignalCallback regionPropertiesCallback_{this, &ToolbarRegion::RunQueuedRegionProperties};

  std::vector<ToolbarSlot> slots_;
};
