#pragma once
// The Format pane: the edited object's markers or tempo events (the
// descriptor's Show setting) as labels on the editor's time axis, with the
// marker in effect at the view's start, or the signature, tempo and scale
// there, in the header. The labels are laid out again whenever the range,
// the object or the settings change.
//
// GUI thread, except OnEventsChanged, which runs on the thread that commits
// a change under its lock. On the GUI thread a change of one event patches
// its label; anything else, and any change from another thread, marks the
// labels stale (painting then reads no event) and posts the layout, which
// runs on the GUI thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "core/refs/object_ref.h"
#include "editor/view/timeline_region.h"
#include "gui/widgets/widget_event.h"
#include "regions/format/format_labels.h"

class FormatRegionType;
class MenuBuilder;
class Painter;

// The commands of the pane's context menu.
namespace format_menu {
constexpr int kDeleteEvent = 33206;
constexpr int kDeleteEvents = 33207;
constexpr int kSelectAllMarkers = 33286;
constexpr int kSetSegment = 33287;
constexpr int kSetPunch = 33288;
constexpr int kSetLoop = 33289;
constexpr int kExtendPunch = 33290;
constexpr int kExtendLoop = 33291;
constexpr int kMarkerProperties = 33292;
constexpr int kNewMarker = 33293;
constexpr int kNewMarkerAtCursor = 33294;
constexpr int kSelectAllTempo = 33295;
constexpr int kTempoProperties = 33296;
constexpr int kNewTempo = 33297;
constexpr int kNewTempoAtCursor = 33298;
constexpr int kAlignTempo = 33299;
constexpr int kAlignTempoAndStretch = 33300;
}  // namespace format_menu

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
  // The mouse: a press on a label selects its event (Ctrl toggles it) and
  // a drag moves the selected events (with Ctrl copies them) or sizes a
  // range marker by its feet; elsewhere a drag selects the events of a
  // time span (the eraser deletes them), the pencil or a double click adds
  // an event at the pointer, and a double click on a label opens its
  // properties. The slide and zoom tools drag the visible range. The wheel
  // jumps the view to the next or previous label.
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool OnWheel(WidgetEvent& event) override;
  bool UpdateCursor(Point point) override;
  void OnCaptureLost() override;
  // The context menu; RunContextMenu takes the way it is shown (tests
  // record it).
  void ShowContextMenu(Point point) override;
  void RunContextMenu(Point point, const std::function<int(const std::function<bool(MenuBuilder&)>&)>& show);
  // The range commands of a marker (segment, punch and loop from its
  // span); false for other commands. Under the exclusive lock.
  bool ExecuteMarkerRangeCommand(int command, LockToken& token, Sequence& object, const Event& marker);
  void OnEventsChanged() override;
  void ComputeRangeColumns(LockToken& token) override;

 private:
  // Measures label texts in the normal font while a layout runs.
  class TextMeter;

  void LayOutMarkers(LockToken& token, const Sequence& object, TextMeter& meter);
  void LayOutTempoEvents(LockToken& token, const Sequence& object, TextMeter& meter);
  // Places the next label (reusing the one at index used); true when placed.
  bool PlaceNext(LockToken& token, const Event& event, TextMeter& meter, std::size_t& used);
  bool PlaceLabel(LockToken& token, const Event& event, TextMeter& meter, FormatLabel& label);
  // A change of one event on its label; false when the labels or the
  // header need a whole layout instead.
  bool PatchLabel(LockToken& token, const Event& event, std::int32_t flags);
  bool PatchInserted(LockToken& token, const Event& event);
  void PatchRemoved(std::vector<FormatLabel>::iterator label);
  bool PatchChanged(LockToken& token, std::vector<FormatLabel>::iterator label);
  void InvalidateSpan(const Rect& rect);
  void PaintLabels(Painter& painter, const Rect& clip, bool selectedPass, bool focusLook, int textY, int fontHeight);

  // What a press keeps until its release.
  struct Press {
    // The event of the pressed label (compared with the labels, never
    // read unchecked), whether it was selected and the press's flags.
    Event* event = nullptr;
    bool wasSelected = false;
    std::uint32_t flags = 0;
    // The span of the selected events a move carries.
    std::int64_t spanStart = 0;
    std::int64_t spanEnd = 0;
  };

  // What the menu was opened on: the selected label's event under the
  // point, the snapped pointer time (-1 outside the time area), the cursor
  // and the snapped cursor, all in the object's time.
  struct MenuPlace {
    ObjectRef object;
    Event* label = nullptr;
    bool inTimeArea = false;
    std::int64_t pointer = -1;
    std::int64_t cursor = 0;
    std::int64_t snappedCursor = 0;
  };
  bool ReadMenuPlace(LockToken& token, Point point, MenuPlace& place);
  bool BuildContextMenu(LockToken& token, const MenuPlace& place, MenuBuilder& menu);
  void ExecuteMenuCommand(int command, const MenuPlace& place);

  int CurrentTool() const noexcept;
  bool IsInTimeArea(Point point) const;
  // The snapped time under a column, in the edited object's time.
  std::int64_t PointerTime(LockToken& token, int x, bool snap) const;
  void UpdatePointerTime(int x, bool snap);
  void FocusForPress();
  void PressTimeArea(WidgetEvent& event);
  void PressLabel(Event& pressed, const FormatLabel& label, WidgetEvent& event);
  void NewEventAtPointer(Point point);
  void DeselectAll();
  bool StartMove();
  void DragMove(WidgetEvent& event);
  void DragRangeFoot(WidgetEvent& event);
  void ReleaseTimeDrag(WidgetEvent& event);
  void ReleaseMove(WidgetEvent& event);
  void ReleaseRangeFoot(WidgetEvent& event);
  void ClickPressed(Point point);
  // Whether a label still shows the pressed event.
  bool PressedIsShown() const noexcept;

  std::vector<FormatLabel> labels_;
  Press press_;
  wchar_t header_[kHeaderCapacity] = {};
  // Set off the GUI thread while the labels may name events that are gone.
  std::atomic<bool> labelsStale_{false};
  const std::thread::id guiThread_ = std::this_thread::get_id();
  bool hovered_ = false;
};
