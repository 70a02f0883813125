#include "gui/widgets/widget_tree_input.h"

#include "gui/widgets/widget.h"

namespace {

void LeaveOne(Widget* widget) {
  widget->SetHoverChild(nullptr);
  if (widget->tracksHover) widget->OnHoverChanged(false);
  widget->OnMouseLeave();
}

// Leaves the chain below widget, deepest first; widget keeps its place.
void LeaveBelow(Widget* widget) {
  Widget* child = widget->HoverChild();
  if (child == nullptr) return;
  LeaveBelow(child);
  LeaveOne(child);
  widget->SetHoverChild(nullptr);
}

void Enter(Widget* widget, Point point) {
  Widget::SetHovered(widget);
  widget->OnMouseEnter(point);
  if (widget->tracksHover) widget->OnHoverChanged(true);
}

// The topmost shown child hit by the point (in parent coordinates), or null
// when the parent keeps the hit.
Widget* ChildHit(Widget* parent, Point point) {
  if (parent->InterceptsHitTest(point)) return nullptr;
  for (Widget* child = parent->Children().Last(); child != nullptr; child = parent->Children().Previous(child)) {
    if (!child->IsShown()) continue;
    const Rect& r = child->RectRef();
    if (child->HitTest({point.x - r.x, point.y - r.y})) return child;
  }
  return nullptr;
}

}  // namespace

Widget* WidgetAt(Widget* root, Point clientPoint) {
  if (Widget* captured = Widget::Captured()) {
    Widget::SetHovered(captured);
    return captured;
  }
  if (root == nullptr || !root->IsShown()) {
    Widget::SetHovered(nullptr);
    return nullptr;
  }
  Point point{clientPoint.x - root->RectRef().x, clientPoint.y - root->RectRef().y};
  if (!root->HitTest(point)) {
    if (root->HoverChild() != nullptr) {
      LeaveBelow(root);
      LeaveOne(root);
    } else if (Widget::Hovered() == root) {
      LeaveOne(root);
    }
    Widget::SetHovered(nullptr);
    return nullptr;
  }
  Widget* r = root;
  for (;;) {
    Widget* s = ChildHit(r, point);
    if (s != r->HoverChild()) {
      if (r->HoverChild() != nullptr) {
        LeaveBelow(r);
        Widget::SetHovered(r);  // entered before: no call
        if (s == nullptr) break;
        continue;
      }
      r->SetHoverChild(s);
      if (Widget::Hovered() != r) Enter(r, point);
    }
    if (s == nullptr) break;
    point = {point.x - s->RectRef().x, point.y - s->RectRef().y};
    r = s;
  }
  if (Widget::Hovered() != r) Enter(r, point);
  return r;
}

Widget* DeepestFocused(Widget* root) {
  if (root == nullptr) return nullptr;
  Widget* deepest = root;
  while (deepest->FocusChild() != nullptr && deepest->FocusChild()->IsFocused()) deepest = deepest->FocusChild();
  return deepest;
}

bool OfferKeyToFocusChain(Widget* root, int virtualKey, int keyFlags) {
  for (Widget* w = DeepestFocused(root); w != nullptr; w = w->Parent())
    if (w->OnKey(virtualKey, keyFlags)) return true;
  return false;
}
