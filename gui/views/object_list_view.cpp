#include "gui/views/object_list_view.h"

#include <algorithm>

#include "gui/views/list_metrics.h"
#include "gui/views/object_list_geometry.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/device_map.h"
#include "model/devices/device_object_casts.h"
#include "model/objects/database_object.h"

namespace {
// Pre-order over every object below root.
DatabaseObject* NextInSubtree(const DatabaseObject* root, DatabaseObject* at) {
  if (DatabaseObject* child = at->GetFirstChild()) return child;
  for (; at != nullptr && at != root; at = at->GetParent())
    if (DatabaseObject* next = at->NextSibling()) return next;
  return nullptr;
}
}  // namespace

void VisibleRowRecord::Notify() {
  if (owner == nullptr || row < 0) return;
  ObjectListControl& list = owner->list;
  const std::int32_t height = list.RowHeight();
  list.Invalidate({0, row * height - list.ScrollPosition(), list.RectRef().width, height});
}

void ObjectListControl::OnFocusRowChanged(std::int32_t row) {
  if (view_.refreshing_) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  DatabaseObject* object = view_.RowObject(row);
  if (object != view_.CurrentObject()) view_.SetCurrentObject(object);
}

void ObjectListControl::OnCurrentRowChanged(std::int32_t row) {
  if (view_.refreshing_) return;
  view_.anchorObject.Set(view_.RowObject(row));
}

void ObjectListControl::OnRowStateChanged(std::int32_t row, bool selected, bool) {
  // The rebuild copies the stored states into the rows; nothing to store.
  if (view_.refreshing_) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  if (DatabaseObject* object = view_.RowObject(row)) object->SetSelected(token, &view_, selected);
}

void ObjectListControl::OnScrolled() {
  const std::int32_t first = ScrollPosition() / std::max(RowHeight(), 1);
  if (!view_.visibleRows_.empty() && view_.visibleRows_.front()->row != first) view_.UpdateRowCache();
}

ObjectListView::ObjectListView() {
  refreshCallback.SetPriority(kRefreshPriority);
  list.multiSelect = true;
  list.backgroundColor = kUnselectedRowColor;
  list.shadowSides = 15;
  list.scrollBarSide = ListControl::kBarRight;
  list.SetParent(this);
  SetFocusChild(&list);
}

ObjectListView::~ObjectListView() {
  refreshCallback.DisconnectFromAll();
  refreshCallback.CancelPending();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* subjectObject = GetSubject(token);
  if (subjectObject == nullptr) return;
  DatabaseObject* root = subjectObject->GetProject();
  if (root == nullptr) root = subjectObject;
  for (DatabaseObject* o = root; o != nullptr; o = NextInSubtree(root, o)) o->ForgetView(this);
}

std::wstring ObjectListView::GetRowText(const LockToken&, DatabaseObject* object) { return object->GetName(); }

bool ObjectListView::IsCandidate(const DatabaseObject* object) const {
  return object->GetTypeMaskWithSelf().Meets(TypeMask(typeMask));
}

DatabaseObject* ObjectListView::FirstCandidateChild(const DatabaseObject* object) const {
  for (DatabaseObject* c = object->GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (IsCandidate(c)) return c;
  return nullptr;
}

DatabaseObject* ObjectListView::NextRowObject(const DatabaseObject* current) const {
  return DatabaseObject::NextVisible(static_cast<DatabaseObject*>(subject.Get()), this, current, TypeMask(typeMask));
}

DatabaseObject* ObjectListView::RowObject(std::int32_t row) const {
  const auto& rows = list.Rows();
  if (row < 0 || row >= static_cast<std::int32_t>(rows.size())) return nullptr;
  return static_cast<DatabaseObject*>(rows[static_cast<std::size_t>(row)].data);
}

void ObjectListView::SetCurrentObject(DatabaseObject* object) {
  currentObject.Set(object);
  OnCurrentObjectChanged();
}

void ObjectListView::SetObject(LockToken& token, DatabaseObject* object) {
  if (subject.Get() == static_cast<RefTarget*>(object)) return;
  ScrollView::SetObject(token, object);
  currentObject.Reset();
  anchorObject.Reset();
  RefreshRows();
}

void ObjectListView::ConnectSubjectSignals(LockToken& token, bool becameShown) {
  refreshCallback.DisconnectFromAll();
  ScrollView::ConnectSubjectSignals(token, becameShown);
  if (DatabaseObject* object = GetSubject(token); object != nullptr && IsShown())
    refreshCallback.ConnectTo(object->SubtreeChanged);
}

void ObjectListView::OnSubjectDestroyed() {
  ScrollView::OnSubjectDestroyed();
  currentObject.Reset();
  anchorObject.Reset();
  RefreshRows();
}

void ObjectListView::OnShown(bool shown) {
  ScrollView::OnShown(shown);
  if (!shown) {
    visibleRows_.clear();
    return;
  }
  AdoptListMetrics();
  list.SetRowHeight(rowHeightMetric);
  ResizeRowCache();
  RefreshRows();
}

void ObjectListView::AdoptListMetrics() {
  const ListMetrics& metrics = ProgramListMetrics();
  rowHeightMetric = metrics.rowHeight;
  marginMetric = metrics.margin;
}

bool ObjectListView::HandleEvent(WidgetEvent& event) {
  if (event.code == kEventMetricsChanged && IsShown()) OnResized();
  return ScrollView::HandleEvent(event);
}

void ObjectListView::OnResized() {
  AdoptListMetrics();
  if (list.RowHeight() != rowHeightMetric) {
    list.SetRowHeight(rowHeightMetric);
    list.UpdateScrollRange();
    list.InvalidateAll();
  }
  list.SetRect({0, 0, RectRef().width, RectRef().height});
  ResizeRowCache();
  RefreshRows();
}

void ObjectListView::ResizeRowCache() {
  const auto size = static_cast<std::size_t>(ObjectListRowCacheSize(list.RectRef().height, list.RowHeight()));
  if (size == visibleRows_.size()) return;
  visibleRows_.clear();
  for (std::size_t i = 0; i < size; ++i) {
    visibleRows_.push_back(std::make_unique<VisibleRowRecord>());
    visibleRows_.back()->owner = this;
  }
}

void ObjectListView::Expand(DatabaseObject* object) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    object->SetExpanded(this, true);
  }
  revealObject.Set(object);
  refreshCallback.Post();
}

void ObjectListView::RefreshRows() {
  refreshCallback.CancelPending();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  DatabaseObject* root = GetSubject(token);
  if (root == nullptr) {
    list.Clear();
    UpdateRowCache();
    return;
  }
  std::int32_t position = list.ScrollPosition();
  refreshing_ = true;
  list.BeginUpdate();
  list.Clear();
  for (DatabaseObject* o = FirstCandidateChild(root); o != nullptr; o = NextRowObject(o)) {
    if (!IncludeObject(token, o)) continue;
    list.Rows().push_back({o, false});
    if (o->IsSelected(this)) list.SetRowState(static_cast<std::int32_t>(list.Rows().size()) - 1, true, false);
  }
  const std::int32_t rowHeight = list.RowHeight();
  if (auto* reveal = static_cast<DatabaseObject*>(revealObject.Get())) {
    revealObject.Reset();
    const std::int32_t r = list.RowOfData(reveal);
    if (r >= 0) {
      std::int32_t e = r + 1;
      const auto count = static_cast<std::int32_t>(list.Rows().size());
      while (e < count) {
        const DatabaseObject* o = RowObject(e);
        while (o != nullptr && o != reveal) o = o->GetParent();
        if (o == nullptr) break;
        ++e;
      }
      position = std::min(r * rowHeight, std::max(position, e * rowHeight - list.RectRef().height));
    }
  }
  if (const std::int32_t row = list.RowOfData(currentObject.Get()); row >= 0) list.ScrollToRow(row);
  if (anchorObject.Get() != nullptr) list.SetCurrentRow(list.RowOfData(anchorObject.Get()));
  list.SetScrollPosition(position);
  list.EndUpdate();
  refreshing_ = false;
  DatabaseObject* focused = RowObject(list.FocusRow());
  if (focused != CurrentObject()) SetCurrentObject(focused);
  UpdateRowCache();
}

void ObjectListView::FillRecord(const LockToken& token, VisibleRowRecord& record, std::int32_t row) {
  DatabaseObject* object = RowObject(row);
  DatabaseObject* root = GetSubject(token);
  std::int32_t depth = 0;
  std::uint32_t lineBits = 0;
  bool hasChildren = false;
  if (object != nullptr && root != nullptr) {
    std::uint32_t bit = 1;
    for (DatabaseObject* level = object; level != nullptr && level != root; level = level->GetParent(), bit <<= 1) {
      ++depth;
      for (DatabaseObject* s = level->NextSibling(); s != nullptr; s = s->NextSibling())
        if (IsCandidate(s) && IncludeObject(token, s)) {
          lineBits |= bit;
          break;
        }
    }
    for (DatabaseObject* c = FirstCandidateChild(object); c != nullptr; c = NextRowObject(c)) {
      // Only the object's own subtree counts.
      const DatabaseObject* up = c;
      while (up != nullptr && up != object) up = up->GetParent();
      if (up == nullptr) break;
      if (IncludeObject(token, c)) {
        hasChildren = true;
        break;
      }
    }
  }
  if (record.object.Get() == static_cast<RefTarget*>(object) && record.row == row && record.depth == depth &&
      record.lineBits == lineBits && record.hasChildren == hasChildren)
    return;
  record.object.Set(object);
  record.row = row;
  record.depth = depth;
  record.lineBits = lineBits;
  record.hasChildren = hasChildren;
  record.DisconnectFromAll();
  if (object != nullptr) record.ConnectTo(object->ModifiedChanged);
}

void ObjectListView::UpdateRowCache() {
  if (visibleRows_.empty()) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const std::int32_t first = list.ScrollPosition() / std::max(list.RowHeight(), 1);
  for (std::size_t i = 0; i < visibleRows_.size(); ++i)
    FillRecord(token, *visibleRows_[i], first + static_cast<std::int32_t>(i));
}

void ObjectListView::SelectObject(DatabaseObject* object) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    DatabaseObject* root = GetSubject(token);
    if (object == nullptr || root == nullptr || object == root) return;
    DatabaseObject* up = object->GetParent();
    while (up != nullptr && up != root) up = up->GetParent();
    if (up == nullptr) return;
    for (DatabaseObject* a = object->GetParent(); a != root; a = a->GetParent()) a->SetExpanded(this, true);
  }
  RefreshRows();
  if (const std::int32_t row = list.RowOfData(object); row >= 0) {
    list.ScrollToRow(row);
    if (object != CurrentObject()) SetCurrentObject(object);
  }
}

void ObjectListView::SelectMissingPlugins() {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    DatabaseObject* root = GetSubject(token);
    if (root == nullptr) return;
    for (DatabaseObject* child = root->GetFirstChild(); child != nullptr; child = child->NextSibling()) {
      if (child->IsExpanded(this))
        child->SetSelected(token, this, false);
      else
        child->ForgetView(this);
    }
    for (DatabaseObject* o = root->FindFirstDeviceMap(); o != nullptr; o = DatabaseObject::FindNext(root, o)) {
      const DeviceMap* map = AsDeviceMap(o);
      if (map == nullptr || !map->IsPluginOrReWire() || !map->IsMissing()) continue;
      for (DatabaseObject* up = o->GetParent(); up != nullptr && up != root; up = up->GetParent())
        up->SetExpanded(this, true);
      o->SetSelected(token, this, true);
    }
  }
  RefreshRows();
}

void ObjectListView::GetSelectedObjects(const LockToken&, SelectedObjectList& out, bool expandedToo) {
  out.clear();
  const auto add = [&](DatabaseObject* object) {
    auto entry = std::make_unique<SelectedObjectEntry>();
    entry->object.Set(object);
    entry->withChildren = expandedToo || !object->IsExpanded(this);
    out.push_back(std::move(entry));
  };
  if (!list.multiSelect) {
    if (DatabaseObject* object = RowObject(list.FocusRow())) add(object);
    return;
  }
  for (std::int32_t row = 0; row < static_cast<std::int32_t>(list.Rows().size()); ++row)
    if (list.Rows()[static_cast<std::size_t>(row)].selected) add(RowObject(row));
}
