// The list part of an object list view: its presses and its painting go to
// the view.
#include "gui/views/object_list_view.h"

bool ObjectListControl::OnLeftDown(WidgetEvent& event) {
  return view_.OnListLeftDown(event) || ListControl::OnLeftDown(event);
}

bool ObjectListControl::OnRightDown(WidgetEvent& event) { return view_.OnListRightDown(event); }
bool ObjectListControl::OnRightUp(WidgetEvent& event) { return view_.OnListRightUp(event); }

void ObjectListControl::Paint(Painter& painter, const Rect& clip) {
  ListControl::Paint(painter, clip);
  view_.PaintDropIndicator(painter, clip);
}

void ObjectListControl::PaintRow(Painter& painter, std::int32_t row, bool selected, const Rect& rowRect,
                                 const Rect& clip) {
  PaintRowBackground(painter, row, selected, rowRect, clip);
  view_.PaintRow(painter, row, selected, rowRect, clip);
}
