// Dropping objects and files onto an object list: into a row or between
// rows, with the indicator that shows where.
#include <algorithm>

#include "gui/scrolling/scroll_input.h"
#include "gui/views/drag_helper.h"
#include "gui/views/object_drop_rules.h"
#include "gui/views/object_list_geometry.h"
#include "gui/views/object_list_view.h"
#include "gui/widgets/window_application.h"
#include "gui/windows/drag_image.h"
#include "model/objects/database_object.h"

namespace {

constexpr std::uint32_t kDropModifiers = kEventShift | kEventCtrl | kEventAlt;

bool IsDraggedObject(const SelectedObjectList& dragged, const DatabaseObject* object) {
  return std::any_of(dragged.begin(), dragged.end(), [&](const auto& entry) { return entry->Get() == object; });
}

bool IsSelfOrAncestor(const DatabaseObject* object, const DatabaseObject* of) {
  for (const DatabaseObject* o = of; o != nullptr; o = o->GetParent())
    if (o == object) return true;
  return false;
}

}  // namespace

// What a drop at a point would do.
struct ObjectListView::DropPlan {
  // The gate let the drag in (whatever the point's answer).
  bool considered = false;
  int effect = kDropNone;
  bool files = false;
  bool intoRow = false;
  // The indicated row (into) or row boundary (between); -1: none.
  std::int32_t indicatorRow = -1;
  DatabaseObject* parent = nullptr;
  DatabaseObject* before = nullptr;
};

int ObjectListView::FileDropEffect(const WidgetEvent& event, int allowedEffects) const {
  return (event.flags & kEventCtrl) != 0 || (allowedEffects & kDropLink) == 0 ? kDropCopy : kDropLink;
}

ObjectListView::DropPlan ObjectListView::PlanDrop(const LockToken& token, const WidgetEvent& event,
                                                  int allowedEffects) {
  DropPlan plan;
  if (dragHelper == nullptr) return plan;
  const bool ownDrag = acceptForeignDrags || CurrentScrollInput().LeftPressCount() == dragSerial;
  const Rect& at = list.RectRef();
  const bool inside = RectHoldsPoint(at, {event.x, event.y});
  plan.files = acceptFiles && !dragHelper->Files().empty();
  if (!ownDrag || !inside || !(dragReorder || plan.files)) return plan;
  plan.considered = true;

  const std::int32_t height = std::max(list.RowHeight(), 1);
  const std::int32_t count = list.RowCount();
  const std::int32_t offset = event.y + list.ScrollPosition() - at.y;
  std::int32_t b = offset / height;
  DatabaseObject* row = RowObject(b);
  plan.intoRow = (event.flags & kDropModifiers) != 0 ||
                 (row != nullptr && !list.IsRowSelected(b) && row->GetType() == ObjectType::Folder &&
                  IsInObjectListIntoBand(offset % height, height));
  const SelectedObjectList& dragged = dragHelper->Objects();
  if (plan.intoRow) {
    if (count == 0) return plan;
    b = std::clamp(b, 0, count - 1);
    plan.parent = RowObject(b);
    plan.indicatorRow = b;
  } else if (plan.files) {
    plan.parent = GetSubject(token);
    if (plan.parent == nullptr) return plan;
    plan.effect = FileDropEffect(event, allowedEffects);
    return plan;
  } else {
    const std::int32_t n = std::clamp((height / 2 + offset) / height, 0, count);
    b = 0;
    for (std::int32_t r = n - 1; r >= 0; --r)
      if (!IsDraggedObject(dragged, RowObject(r))) {
        b = r + 1;
        break;
      }
    if (b < count) {
      plan.before = RowObject(b);
      plan.parent = plan.before->GetParent();
    } else {
      plan.parent = GetSubject(token);
    }
    if (plan.parent == nullptr) return plan;
    plan.indicatorRow = b;
  }
  if (plan.files)
    plan.effect = FileDropEffect(event, allowedEffects);
  else if (CanMoveObjectsUnder(*plan.parent, dragged))
    plan.effect = kDropMove;
  return plan;
}

void ObjectListView::ShowDropIndicator(bool intoRow, std::int32_t row) {
  if (intoRow == dropIntoRow && row == dropRow) return;
  dropIntoRow = intoRow;
  dropRow = row;
  list.InvalidateAll();
}

namespace {
ObjectListView::FileDropHandler objectListFileDropHandler = nullptr;
}  // namespace

void ObjectListView::SetFileDropHandler(FileDropHandler handler) noexcept { objectListFileDropHandler = handler; }

void ObjectListView::ImportDroppedFile(LockToken& token, DatabaseObject* project, DatabaseObject* target,
                                       const std::wstring& path, bool copy) {
  if (objectListFileDropHandler != nullptr) objectListFileDropHandler(token, project, target, path, copy, this);
}

void ObjectListView::Drop(const DropPlan& plan) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* parent = plan.parent;
  for (std::int32_t r = 0; r < list.RowCount(); ++r) list.SetRowState(r, false, false);
  if (plan.files) {
    for (const std::wstring& path : dragHelper->Files())
      ImportDroppedFile(token, parent->GetProject(), parent, path, plan.effect == kDropCopy);
  } else {
    const SelectedObjectList& dragged = dragHelper->Objects();
    DatabaseObject* before = plan.before;
    while (before != nullptr && IsDraggedObject(dragged, before)) before = before->NextSibling();
    for (const auto& entry : dragged) {
      DatabaseObject* object = entry->Get();
      if (object == nullptr || IsSelfOrAncestor(object, parent)) continue;
      object->AttachChild(token, *parent, before);
      object->SetSelected(token, this, true);
    }
  }
  if (plan.intoRow) parent->SetExpanded(this, true);
}

int ObjectListView::OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) {
  DropPlan plan;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    plan = PlanDrop(token, event, allowedEffects);
  }
  listTargeted = plan.effect != kDropNone && plan.files && !plan.intoRow;
  if (plan.considered && !drop)
    TrackDragScroll(event);
  else
    StopDragScroll();
  if (plan.effect == kDropNone || drop) {
    if (plan.effect != kDropNone) Drop(plan);
    listTargeted = false;
    ShowDropIndicator(false, -1);
    return plan.effect;
  }
  ShowDropIndicator(plan.intoRow, plan.indicatorRow);
  return plan.effect;
}

void ObjectListView::OnDragLeave() {
  listTargeted = false;
  StopDragScroll();
  ShowDropIndicator(false, -1);
}

void ObjectListView::TrackDragScroll(const WidgetEvent& event) {
  WindowApplication& application = CurrentWindowApplication();
  const Rect& at = list.RectRef();
  if (!dragScroll.Track(event.y - at.y, at.height, application.NowMs())) {
    StopDragScroll();
    return;
  }
  if (Signal* tick = application.TickSignal()) dragScrollTick_.ConnectTo(*tick);
}

void ObjectListView::StopDragScroll() {
  dragScroll.Stop();
  dragScrollTick_.DisconnectFromAll();
  dragScrollTick_.CancelPending();
}

void ObjectListView::DragScrollStep() {
  DragImage* drag = CurrentDragImage();
  if (drag == nullptr || !drag->dragging) {
    StopDragScroll();
    return;
  }
  const std::int32_t step = dragScroll.Step(CurrentWindowApplication().NowMs());
  if (step == 0) return;
  const std::int32_t before = list.ScrollPosition();
  list.SetScrollPosition(before + step);
  // The rows moved under the resting pointer: the drop place follows.
  if (list.ScrollPosition() != before) drag->AskAgainAtCursor();
}
