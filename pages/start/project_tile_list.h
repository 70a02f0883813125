#pragma once
// The scrolling strip of the Start page that holds the tiles and section
// labels: as wide as its content, moved left and right inside the page by
// the wheel, the horizontal wheel and a pan gesture, with the fading bar of
// the scroll indicator inside the visible part. It keeps its scroll
// position as a fraction (0 at the start, 1 at the end) across layouts.

#include <cstdint>

#include "gui/scrolling/scroll_indicator.h"

class ProjectTileList : public ScrollIndicator {
 public:
  static constexpr int kMoveMs = 500;
  static constexpr int kPanMoveMs = 200;
  // A pan scrolls once it moved this far across, and more across than down.
  static constexpr std::int32_t kPanThreshold = 20;

  // Places the strip of the content width in the visible area (page
  // coordinates: x is the page's left, its width the visible width), keeping
  // the scroll fraction; animated when the strip was placed before.
  void Place(const Rect& visible, std::int32_t contentWidth);
  // Scrolls so far into the strip (0: its start), animated.
  void ScrollToOffset(std::int32_t offset);

  bool OnWheel(WidgetEvent& event) override;
  bool OnHWheel(WidgetEvent& event) override;
  bool OnGesture(WidgetEvent& event) override;

  double ScrollFraction() const { return fraction_; }
  std::int32_t ContentWidth() const { return contentWidth_; }
  std::int32_t VisibleWidth() const { return visible_.width; }
  // The strip's x where it is going (the animation's target or its place).
  std::int32_t TargetX() const { return target_.x; }

 private:
  bool Scrolls() const { return contentWidth_ > visible_.width; }
  void MoveTo(std::int32_t x, int durationMs);
  void UpdateIndicator();

  Rect visible_;
  Rect target_;
  std::int32_t contentWidth_ = 0;
  double fraction_ = 0;
  std::int32_t gesture_ = 0;
  bool panning_ = false;
  std::int32_t panStartX_ = 0;
  Point panStart_;
};
