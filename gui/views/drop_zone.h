#pragma once
// A rectangular hot area inside a view (a track header cell, a lane, a
// value field): the view keeps a list of its zones, asks them which lies
// under the pointer, lets each paint itself and uses them as drag targets
// and sources. Derived zones draw and look up their object; the base holds
// the rectangle, the owner, the item and a callback that repaints the zone
// when an object it is connected to changes.

#include <cstdint>

#include "core/lists/intrusive_list.h"
#include "core/signals/signal.h"
#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"

struct ColorSetup;
class DatabaseObject;
class Painter;
class Track;
class Widget;

struct DropZoneListTag {};

class DropZone : public ListNode<DropZoneListTag> {
 public:
  using List = IntrusiveList<DropZone, DropZoneListTag>;

  enum EdgeSides : std::int32_t { kEdgeLeft = 1, kEdgeTop = 2, kEdgeRight = 4, kEdgeBottom = 8 };

  explicit DropZone(Widget* owner) : owner(owner) {}
  // Closes the callback and leaves the owner's list.
  virtual ~DropZone();
  DropZone(const DropZone&) = delete;
  DropZone& operator=(const DropZone&) = delete;

  virtual DatabaseObject* GetObject() const { return nullptr; }
  // The track a track zone stands for (tracks are not database objects).
  virtual Track* GetTrack() const { return nullptr; }
  virtual Rect GetRect() const { return rect; }
  // Disconnects the repaint callback from every source and from the queue;
  // the zone stands for nothing afterwards.
  virtual void Reset();
  // The right and bottom edges are outside.
  virtual bool HitTest(Point point) const;
  virtual void UpdateColors(bool highlighted, bool selected) {}
  virtual void PaintBackground(Painter& painter, bool highlighted, bool selected, const Rect& clip) {}
  virtual void PaintContent(Painter& painter, bool highlighted, bool selected, const Rect& clip) {}
  // A one-pixel darkening just outside the given sides.
  virtual void PaintEdges(Painter& painter, std::int32_t sides, const Rect& clip);

  // The standard background: a header zone by the owner's focus, a track
  // zone by its kind (blended towards the track's colour by the header
  // opacity), anything else the panel colour; lighter when selected.
  ColorValue GetFillColor(bool highlighted, bool selected, const ColorSetup& colors) const;

  Widget* owner;
  void* item = nullptr;
  Rect rect;
  bool selectedState = false;  // for derived zones
  bool headerZone = false;
  std::int32_t kind = 0;
  std::int32_t index = -1;
  SignalCallback repaintCallback{this, &DropZone::RepaintThunk};

 private:
  static void RepaintThunk(void* self);
};
