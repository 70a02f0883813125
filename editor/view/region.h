#pragma once
// The window of one pane of an editor: a widget built on a region
// descriptor of the editor's profile, stacked by its editor view with the
// other panes from top to bottom. The view asks it for its height within
// the descriptor's limits; it rebuilds what it shows, deferred, when it is
// shown and whenever its descriptor, the view's object or the view's layout
// changes; a right-button release over it opens its context menu; it draws
// drag feedback through the view's highlight overlay and tells whether a
// recess borders it above or below.

#include <cstdint>

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/controls/theme_palette.h"
#include "gui/widgets/widget.h"

class DatabaseObject;
class EditorView;
class RegionType;
class TimelineView;

class Region : public Widget {
 public:
  static constexpr std::int8_t kRebuildPriority = 17;

  explicit Region(RegionType& descriptor);
  ~Region() override;

  // Null once the descriptor is gone.
  RegionType* Descriptor() const noexcept;
  // The view that stacks this region; null while detached.
  TimelineView* Host() const noexcept { return host_; }
  // The hosting view as an editor view (null without one).
  EditorView* View() const noexcept;

  void OnShown(bool shown) override;
  // Opens the context menu when the release is over this region's window
  // as the window manager last saw the pointer; always consumed.
  bool OnRightUp(WidgetEvent& event) override;

  // The height within the descriptor's limits: its max above the max, else
  // its min below the min.
  virtual int ClampHeight(const TimelineView& view, int height) const;
  virtual void ShowContextMenu(Point /*point*/) {}
  virtual bool GetEditCursorRect(Rect& /*rect*/) { return false; }
  virtual bool GetPlayCursorRect(Rect& /*rect*/) { return false; }
  virtual bool TakeFocus() { return false; }
  virtual bool TakeFocusOrExpand() { return false; }
  // Moves the keyboard focus on to the next (previous) part of the region
  // that takes it; false at its last (first) part or without parts.
  virtual bool MoveFocusWithin(bool /*forward*/) { return false; }
  // Tab without Ctrl and Alt passes the keyboard focus on to the next
  // region of the editor (with Shift the previous one); false for any other
  // key and while detached.
  bool PassFocusOnTab(int virtualKey, int keyFlags);
  // Recomputes what the region shows.
  virtual void Rebuild() {}
  // After new tracks: shows what changed at once and scrolls to the edited
  // arrangement's focus track, where the region shows tracks.
  virtual void ShowFocusTrack() {}
  virtual void OnObjectChanged(LockToken& /*token*/, DatabaseObject* /*object*/) {}
  // Connects the rebuild callback, while shown, to the descriptor's change,
  // the view's subject change and the view's layout change.
  virtual void ConnectSignals(LockToken& token);

  // The view's highlight overlay over a rectangle of this region (clipped
  // to it); a colour of 0xFFFFFFFF is not painted.
  void DrawDragFeedback(const Rect& rect, ColorValue color);
  // The same for two inclusive corners in any order.
  void SetHighlightRect(int x0, int y0, int x1, int y1, ColorValue color);
  // Empties the overlay when this region set it.
  void ReleaseHighlight();
  // The overlay's rectangle in this region's coordinates, when this region
  // set it and it is not empty.
  bool DragRect(Rect& rect) const;

  // Whether the nearest pane above (below) with a height is a recess, or
  // there is none, looking on into the host editor of an embedded one.
  bool IsRecessAbove() const;
  bool IsRecessBelow() const;

  // The height the region asks for, and the one the layout gave it.
  int preferredHeight = 0;
  int layoutHeight = 0;

  SignalCallback rebuildCallback{this, &Region::RebuildThunk};

 private:
  friend class TimelineView;

  static void RebuildThunk(void* self);

  ObjectRef descriptor_;
  TimelineView* host_ = nullptr;
};
