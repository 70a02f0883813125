#pragma once
// The Format pane: the edited object's markers or tempo events (the
// descriptor's Show setting) as labels on the editor's time axis, with the
// marker in effect at the view's start, or the signature, tempo and scale
// there, in the header. The labels are laid out again whenever the range,
// the object or the settings change.
//
// GUI thread, except OnEventsChanged, which runs on the thread that commits
// a change under its lock: it only marks the labels stale (painting then
// reads no event) and posts the layout, which runs on the GUI thread.

#include <atomic>
#include <cstdint>
#include <vector>

#include "editor/view/timeline_region.h"
#include "regions/format/format_labels.h"

class FormatRegionType;
class Painter;

class FormatRegion final : public TimelineRegion {
 public:
  static constexpr std::int32_t kRegionId = 65690;
  static constexpr std::size_t kHeaderCapacity = 512;
  static constexpr int kDefaultIconSize = 16;

  explicit FormatRegion(FormatRegionType& descriptor);
  ~FormatRegion() override;

  const FormatRegionType& Settings() const noexcept;
  bool ShowsTempo() const noexcept;
  const std::vector<FormatLabel>& Labels() const noexcept { return labels_; }
  const wchar_t* HeaderText() const noexcept { return header_; }
  // The label under a point in the pane, or none.
  const FormatLabel* LabelAt(Point point) const noexcept;

  // Off while the editor's marker or tempo toggle is off; else the request
  // within the descriptor's limits and at least the icon size.
  int ClampHeight(const TimelineView& view, int height) const override;
  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;
  void OnMouseEnter(Point point) override;
  void OnMouseLeave() override;
  void OnEventsChanged() override;
  void ComputeRangeColumns(LockToken& token) override;

 private:
  // Measures label texts in the normal font while a layout runs.
  class TextMeter;

  void LayOutMarkers(LockToken& token, const Sequence& object, TextMeter& meter);
  void LayOutTempoEvents(LockToken& token, const Sequence& object, TextMeter& meter);
  // Places the next label (reusing the one at index used); true when placed.
  bool PlaceNext(LockToken& token, const Event& event, TextMeter& meter, std::size_t& used);
  void PaintLabels(Painter& painter, const Rect& clip, bool selectedPass, bool focusLook, int textY, int fontHeight);

  std::vector<FormatLabel> labels_;
  wchar_t header_[kHeaderCapacity] = {};
  // Set off the GUI thread while the labels may name events that are gone.
  std::atomic<bool> labelsStale_{false};
  bool hovered_ = false;
};
