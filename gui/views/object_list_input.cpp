// The object list's keys, mouse presses and view commands.
#include <algorithm>

#include "gui/hints/hint_text_metrics.h"
#include "gui/scrolling/scroll_input.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/views/drag_helper.h"
#include "gui/views/object_list_view.h"
#include "gui/views/object_row_geometry.h"
#include "model/devices/parameter.h"
#include "model/objects/database_object.h"

namespace {

// The system's virtual keys the view answers.
constexpr int kObjectListKeyApps = 0x5D;
constexpr int kObjectListKeyLeft = 0x25;
constexpr int kObjectListKeyRight = 0x27;
constexpr int kObjectListKeyAdd = 0x6B;
constexpr int kObjectListKeySubtract = 0x6D;
constexpr int kObjectListKeyPlus = 0xBB;
constexpr int kObjectListKeyMinus = 0xBD;

bool IsPluginParameter(DatabaseObject* object) {
  return object->GetType() == ObjectType::Parameter &&
         static_cast<Parameter*>(object)->GetKind() == parameter_kind::kPlugin;
}

}  // namespace

PixelSize ObjectListView::ExpanderSize() const {
  return skin != nullptr ? skin->ringArcA[0].Size() : PixelSize{};
}

std::int32_t ObjectListView::CheckWidth() const { return skin != nullptr ? skin->smallCheckMark[0].width : 0; }

ObjectRowGeometry ObjectListView::RowGeometryAt(std::int32_t top, std::int32_t depth) const {
  ObjectRowGeometry row;
  row.x = list.ContentRect().x;
  row.width = list.ContentRect().width;
  row.top = top;
  row.rowHeight = list.RowHeight();
  row.levelWidth = rowHeightMetric;
  row.depth = depth;
  row.expanderSize = ExpanderSize();
  row.checkWidth = CheckWidth();
  row.margin = marginMetric;
  return row;
}

void ObjectListView::Collapse(DatabaseObject* object) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    object->SetExpanded(this, false);
  }
  refreshCallback.Post();
}

void ObjectListView::MoveCurrentRow(std::int32_t row) {
  list.SetRowState(list.FocusRow(), false, true);
  list.ScrollToRow(row);
  list.SetRowState(list.FocusRow(), true, true);
  list.SetCurrentRow(list.FocusRow());
  list.OnFocusMoved(list.FocusRow());
}

bool ObjectListView::OnKey(int virtualKey, int keyFlags) {
  if (virtualKey == kObjectListKeyApps) {
    if ((keyFlags & (kKeyRepeat | kKeyReleased)) != kKeyReleased) return true;
    const std::int32_t row = list.FocusRow();
    if (list.multiSelect && !list.IsRowSelected(row)) list.SelectRow(row, true);
    const Rect& area = list.ContentRect();
    const Rect& at = list.RectRef();
    const std::int32_t height = list.RowHeight();
    ShowContextMenu({at.x + area.x + area.width / 2, at.y + height / 2 + height * row - list.ScrollPosition()});
    return true;
  }
  const bool handled = virtualKey == kObjectListKeyLeft || virtualKey == kObjectListKeyRight ||
                       virtualKey == kObjectListKeyAdd || virtualKey == kObjectListKeyPlus ||
                       virtualKey == kObjectListKeySubtract || virtualKey == kObjectListKeyMinus;
  if (!handled) return false;
  if ((keyFlags & (kKeyRepeat | kKeyReleased)) != 0) return true;
  DatabaseObject* object = nullptr;
  DatabaseObject* target = nullptr;
  bool expanded = false;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    object = RowObject(list.FocusRow());
    if (object == nullptr) return true;
    expanded = object->IsExpanded(this);
    const bool hasChildren = object->GetFirstChild() != nullptr;
    switch (virtualKey) {
      case kObjectListKeyLeft:
        if (expanded && hasChildren) break;
        if (object->GetParent() != GetSubject(token)) target = object->GetParent();
        object = nullptr;
        break;
      case kObjectListKeyRight:
        if (!hasChildren) return true;
        if (expanded) {
          target = object->GetFirstChild();
          object = nullptr;
        }
        break;
      case kObjectListKeyAdd:
      case kObjectListKeyPlus:
        if (expanded) return true;
        break;
      default:
        if (!expanded) return true;
        break;
    }
  }
  if (object != nullptr) {
    if (expanded)
      Collapse(object);
    else
      Expand(object);
  } else if (target != nullptr) {
    const std::int32_t row = list.RowOfData(target);
    MoveCurrentRow(row >= 0 ? row : list.FocusRow());
  }
  return true;
}

void ObjectListView::GoToSubject(DatabaseObject* object) {
  DatabaseObject* previous = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    previous = GetSubject(token);
    SetObject(token, object);
  }
  if (const std::int32_t row = list.RowOfData(previous); previous != nullptr && row >= 0) list.ScrollToRow(row);
}

bool ObjectListView::HandleCommand(int commandId) {
  switch (commandId) {
    case kCommandShowStickies:
      SetShowStickies(!showStickies);
      InvalidateAll();
      return true;
    case kCommandDragReorder:
      dragReorder = !dragReorder;
      return true;
    case kCommandGoToProject:
    case kCommandGoToParent: {
      DatabaseObject* next = nullptr;
      {
        ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
        DatabaseObject* now = GetSubject(token);
        if (commandId == kCommandGoToProject) {
          next = now != nullptr ? now->GetProject() : nullptr;
        } else {
          if (now == nullptr || now->GetParent() == nullptr) return true;
          next = now->GetParent();
        }
      }
      GoToSubject(next);
      return true;
    }
    default:
      return false;
  }
}

void ObjectListView::SetShowStickies(bool on) {
  showStickies = on;
  list.InvalidateAll();
}

void ObjectListView::SetShowParameterStates(bool on) {
  showParameterStates = on;
  list.InvalidateAll();
}

bool ObjectListView::OnCheckBoxClick(const LockToken&, DatabaseObject* object, Point point, std::int32_t top) {
  const ObjectRowGeometry row = RowGeometryAt(top, 1);
  auto* parameter = static_cast<Parameter*>(object);
  for (int box = 0; box < 2; ++box) {
    if (!RectHoldsPoint(row.CheckClickBox(box), point)) continue;
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (box == 0)
      parameter->SetShowInRack(token, !parameter->IsShownInRack(), true);
    else
      parameter->SetShowInMixer(token, !parameter->IsShownInMixer(), true);
    return true;
  }
  return false;
}

void ObjectListView::StartObjectDrag(DatabaseObject* object, std::int32_t row, Point point) {
  if (dragHelper == nullptr) return;
  if (list.multiSelect && list.IsRowSelected(row)) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    SelectedObjectList selected;
    GetSelectedObjects(token, selected, false);
    std::vector<const SelectedObjectEntry*> entries;
    for (const auto& entry : selected) entries.push_back(entry.get());
    dragHelper->BeginObjectListDrag(entries, &list, point);
  } else {
    dragHelper->BeginObjectDrag(object, &list, point);
  }
  dragSerial = CurrentScrollInput().LeftPressCount();
}

bool ObjectListView::OnListLeftDown(WidgetEvent& event) {
  const std::int32_t height = std::max(list.RowHeight(), 1);
  const std::int32_t row = (event.y + list.ScrollPosition()) / height;
  const std::int32_t first = list.ScrollPosition() / height;
  const std::int32_t slot = row - first;
  if (slot < 0 || slot >= static_cast<std::int32_t>(visibleRows_.size())) return false;
  VisibleRowRecord& record = *visibleRows_[static_cast<std::size_t>(slot)];
  auto* object = static_cast<DatabaseObject*>(record.object.Get());
  if (object == nullptr || record.row != row) return false;

  const ObjectRowGeometry geometry = RowGeometryAt(row * list.RowHeight() - list.ScrollPosition(), record.depth);
  const Point point{event.x, event.y};
  if (record.hasChildren && RectHoldsPoint(geometry.ExpanderBox(), point)) {
    bool expanded = false;
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      expanded = object->IsExpanded(this);
    }
    if (expanded)
      Collapse(object);
    else
      Expand(object);
    return true;
  }
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (showStickies && !object->GetNote().empty() && skin != nullptr) {
      const std::int32_t textWidth = MeasureWrappedTextIn(font, GetRowText(token, object), 0).width;
      const PixelSize size = skin->noteSheet.Size();
      const Rect mark{geometry.IconX() + rowHeightMetric + textWidth + 10, geometry.top + (geometry.rowHeight - size.height) / 2,
                      size.width, size.height};
      if (RectHoldsPoint(mark, point)) {
        OpenNoteWindow(object);
        return true;
      }
    }
    if (showParameterStates && IsPluginParameter(object) && OnCheckBoxClick(token, object, point, geometry.top))
      return true;
    const std::int32_t oldFocus = list.FocusRow();
    list.ScrollToRow(row);
    if (list.FocusRow() != oldFocus) list.OnFocusMoved(list.FocusRow());
    if (event.x > rowHeightMetric * record.depth + rowHeightMetric / 4) {
      if ((event.flags & kEventDoubleClick) != 0) {
        if (!OnRowDoubleClick(record.object, geometry.IconX())) return false;
      } else {
        list.ListControl::OnLeftDown(event);
        StartObjectDrag(object, row, point);
      }
    }
  }
  if ((event.flags & kEventShift) == 0) list.SetCurrentRow(row);
  return true;
}

bool ObjectListView::OnListRightDown(WidgetEvent& event) {
  const std::int32_t row = (event.y + list.ScrollPosition()) / std::max(list.RowHeight(), 1);
  if (row < 0 || row >= list.RowCount()) return false;
  lastPressSerial = CurrentScrollInput().RightPressCount();
  lastPressRow = row;
  if (list.multiSelect && !list.IsRowSelected(row)) list.SelectRow(row, true);
  list.ScrollToRow(row);
  list.OnFocusMoved(row);
  return true;
}

bool ObjectListView::OnListRightUp(WidgetEvent& event) {
  const std::int32_t row = (event.y + list.ScrollPosition()) / std::max(list.RowHeight(), 1);
  if (lastPressSerial == 0 || CurrentScrollInput().RightPressCount() != lastPressSerial || row != lastPressRow)
    return false;
  lastPressSerial = 0;
  const Rect& at = list.RectRef();
  return ShowContextMenu({event.x + at.x, event.y + at.y});
}
