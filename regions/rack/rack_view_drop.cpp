// Project objects over the rack: one dragged device mapping, preset or
// parameter finds the row it would go to (an output mapping to the chain's
// top, an input mapping to an input selector, a bus or an effect as a new
// effect track, any other mapping to a track hosting no effect, a preset
// or a parameter to a row of its device), the row is marked, and the drop
// assigns or inserts it as one undo step; over a row that refuses it, the
// row's status says why when it has something to say (a top-level track
// without an output takes no effect). A mapping, parameter or input
// mapping is dragged out of a row's selector the other way.
#include <memory>

#include "core/project_lock.h"
#include "editor/tracks/bus_return_tracks.h"
#include "editor/tracks/parameter_tracks.h"
#include "editor/tracks/track_assignment_commands.h"
#include "editor/tracks/track_structure_commands.h"
#include "editor/view/timeline_services.h"
#include "gui/views/drag_helper.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/object_matching.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/database_object.h"
#include "model/tracks/track.h"
#include "regions/rack/rack_chain.h"
#include "regions/rack/rack_view.h"

namespace {

// This project's counterpart of an object of another project (the object
// itself when it is this project's); none without one.
DatabaseObject* InProject(DatabaseObject* object, DatabaseObject* project) {
  if (object == nullptr || project == nullptr || object->GetProject() == project) return object;
  switch (object->GetType()) {
    case ObjectType::DeviceMap: return FindMatchingDeviceMap(*project, object);
    case ObjectType::Preset: return FindMatchingPreset(*project, object);
    case ObjectType::Parameter: return FindMatchingParameter(*project, object);
    default: return nullptr;
  }
}

bool IsDroppedType(const DatabaseObject& object) {
  const ObjectType type = object.GetType();
  return type == ObjectType::DeviceMap || type == ObjectType::Preset || type == ObjectType::Parameter;
}

// The definition of the device that plays a row's track: for a parameter
// track its chain host's.
const DatabaseObject* DefinitionPlaying(const Track& track) {
  const Track* device = track.IsParameterTrack() && track.GetChainHost() != nullptr ? track.GetChainHost() : &track;
  const auto* map = static_cast<const DeviceMap*>(device->FindDeviceMap());
  return map != nullptr ? map->GetDeviceDefinition() : nullptr;
}

}  // namespace

DatabaseObject* RackView::DraggedObject(LockToken& /*token*/) const {
  const DragHelper* helper = GetTimelineServices().drag;
  const Track* first = RowTrack(0);
  if (helper == nullptr || first == nullptr || helper->Objects().size() != 1 || !helper->Files().empty())
    return nullptr;
  DatabaseObject* object = helper->Objects().front()->Get();
  if (object == nullptr || !IsDroppedType(*object)) return nullptr;
  return object;
}

int RackView::PlanDrop(LockToken& /*token*/, DatabaseObject*& object, int y, int& target) const {
  target = -1;
  Track* first = RowTrack(0);
  Arrangement* arrangement = first != nullptr ? first->GetArrangement() : nullptr;
  object = InProject(object, arrangement != nullptr ? arrangement->GetProject() : nullptr);
  if (object == nullptr) return 0;
  // The first row that fits, then the last fitting one whose top is at or
  // above the pointer.
  const auto pick = [&](auto fits, bool firstTaken) {
    int chosen = -1;
    for (int i = 0; i < rowCount_; ++i) {
      const Track* track = RowTrack(i);
      if (track == nullptr) break;
      if (!fits(*track, i)) continue;
      if ((chosen < 0 && firstTaken) || Row(i).rect.y <= y) chosen = i;
    }
    return chosen;
  };

  int state = 0;
  if (object->GetType() == ObjectType::DeviceMap) {
    const auto& map = static_cast<const DeviceMap&>(*object);
    if (map.IsAudioOutputMap()) {
      state = 3;
      if (IsTopLevel(*first) && first->GetDeviceMap() != object) target = 0;
    } else if (map.IsMidiInputMap() || map.IsAudioInputMap()) {
      state = 6;
      target = pick([&](const Track&, int i) { return Row(i).Shows(RackRow::kInputSelector); }, false);
      if (target >= 0 && RowTrack(target)->GetInputMap() == object) target = -1;
    } else if (map.HasAudioChannels() && map.GetOutputLayout() != 0 && !map.IsInstrument()) {
      state = 4;
      target = pick([](const Track& t, int) { return !IsTopLevel(t) && !t.IsParameterTrack(); }, true);
    } else {
      state = 5;
      target = pick([](const Track& t, int) {
        return !t.IsAutomationLane() && t.GetChainChild() == nullptr && !t.IsParameterTrack();
      }, true);
      if (target >= 0 && RowTrack(target)->GetDeviceMap() == object) target = -1;
    }
  } else if (object->GetType() == ObjectType::Preset) {
    state = 7;
    const DatabaseObject* definition = object->FindEnclosingDeviceDefinition();
    const bool needsOwnDevice = static_cast<const Preset&>(*object).GetKind() != preset_kind::kNone;
    target = pick([&](const Track& t, int) {
      const auto* map = static_cast<const DeviceMap*>(t.FindDeviceMap());
      return definition != nullptr && map != nullptr && map->GetDeviceDefinition() == definition &&
             (!needsOwnDevice || t.GetDeviceMap() != nullptr);
    }, false);
    if (target >= 0 && RowTrack(target)->GetPreset() == object) target = -1;
  } else if (object->GetType() == ObjectType::Parameter) {
    state = 8;
    const DatabaseObject* definition = object->FindEnclosingDeviceDefinition();
    const std::uint8_t kind = static_cast<const Parameter&>(*object).GetKind();
    const bool anyRow = kind >= parameter_kind::kLevel && kind <= parameter_kind::kSend;
    target = pick([&](const Track& t, int) {
      return anyRow || (definition != nullptr && DefinitionPlaying(t) == definition);
    }, false);
    if (target >= 0 && RowTrack(target)->GetParameter() == object) target = -1;
  }
  return target >= 0 ? state : 0;
}

int RackView::OnDragOver(WidgetEvent& event, bool drop, int /*allowedEffects*/) {
  int state = 0;
  int target = -1;
  ObjectRef dropped;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    DatabaseObject* object = DraggedObject(token);
    // Anything else is for the rack's owner (a sound over a track header).
    if (object == nullptr) {
      SetDropMark(0, -1);
      return kDragAskWidgets;
    }
    if (dragState_ == 0 || dragState_ >= 3) state = PlanDrop(token, object, event.y, target);
    if (state != 0) dropped.Set(object);
  }
  const int answer = state == 0 ? kDragRefuse : state == 6 && (event.flags & kEventCtrl) != 0 ? kDragCopy : kDragMove;
  if (!drop) {
    SetDropMark(state, target);
    ExplainRefusal(state == 0 && (dragState_ == 0 || dragState_ >= 3) ? RowAt({event.x, event.y}) : -1);
    return answer;
  }
  ExplainRefusal(-1);
  SetDropMark(0, -1);
  if (state != 0) DropObject(dropped, state, target, answer == kDragCopy);
  return answer;
}

void RackView::OnDragLeave() {
  ExplainRefusal(-1);
  SetDropMark(0, -1);
}

void RackView::ExplainRefusal(int row) {
  if (row < 0) {
    if (refusalRow_ >= 0) HideStatusHint();
    refusalRow_ = -1;
    return;
  }
  if (row == refusalRow_ && ShowsStatusHint()) return;
  refusalRow_ = row;
  ShowStatusHint(row);
}

void RackView::SetDropMark(int state, int row) {
  if (dragState_ != 0 && dragState_ < 3) return;
  if (state == dragState_ && row == dropRow_) return;
  dragState_ = state;
  dropRow_ = state != 0 ? row : -1;
  InvalidateAll();
}

void RackView::DropObject(ObjectRef& dropped, int state, int row, bool copy) {
  ObjectRef inserted;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Track* track = RowTrack(row);
    auto* object = static_cast<DatabaseObject*>(dropped.Get());
    if (track == nullptr || object == nullptr) return;
    switch (state) {
      case 3:
      case 5: AssignTrackDevice(token, *track, object); break;
      case 4:
        if (Track* effect = InsertEffectTrack(token, object, *track, false)) inserted.Set(effect);
        break;
      case 6: AssignTrackInput(token, *track, object, !copy); break;
      case 7: AssignTrackPreset(token, *track, object); break;
      default:
        if (!track->IsParameterTrack() || track->GetParameter() != nullptr)
          NewParameterTrack(token, *track, object);
        else
          AssignTrackParameter(token, *track, object);
        break;
    }
  }
  // The question waits for the lock to be free.
  if (inserted.Get() != nullptr) OfferBusReturnTrack(inserted);
  if (changed) changed();
}

bool RackView::DropMark(Rect& band, Rect& line) const {
  if (dragState_ < 3 || dropRow_ < 0 || dropRow_ >= rowCount_) return false;
  if (dragState_ == 4) return InsertionMark(dropRow_, band, line);
  const RackRow& row = Row(dropRow_);
  const ButtonControl& part = dragState_ == 6 ? row.inputSelector : row.selector;
  const Rect face = row.Shows(dragState_ == 6 ? RackRow::kInputSelector : RackRow::kSelector) ? part.GetRect()
                                                                                             : row.rect;
  band = {0, face.y - 1, RectRef().width, face.height + 2};
  line = {};
  return true;
}

bool RackView::DragOutRowObject(int rowIndex, bool input) {
  DragHelper* helper = GetTimelineServices().drag;
  if (helper == nullptr) return false;
  RackRow& row = Row(rowIndex);
  DatabaseObject* object = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Track* track = RowTrack(rowIndex);
    if (track == nullptr) return false;
    object = input ? track->GetInputMap() : track->GetDeviceMap() != nullptr ? track->GetDeviceMap()
                                                                               : track->GetParameter();
  }
  if (object == nullptr) return false;
  helper->BeginObjectDrag(object, input ? &row.inputSelector : &row.selector, Widget::DragOrigin());
  return true;
}
