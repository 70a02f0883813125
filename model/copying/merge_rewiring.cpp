// Pointing the source's arrangements at the target's objects paired with
// theirs; whatever stays unpaired is kept for the device filter.
#include "model/arrangement/arrangement.h"
#include "model/copying/merge_state.h"
#include "model/copying/source_swap.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"

namespace {

// The counterpart to use instead of object, or null when object is to stay
// (then it is kept together with its definition).
DatabaseObject* Replacement(MergeState& state, DatabaseObject* object) {
  if (object == nullptr) return nullptr;
  if (DatabaseObject* counterpart = state.CounterpartOf(object)) return counterpart;
  state.KeepWithDefinition(object);
  return nullptr;
}

void RewireTracks(MergeState& state, Arrangement& arrangement) {
  LockToken& token = state.token;
  for (Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t)) {
    if (DatabaseObject* r = Replacement(state, t->GetInputMap())) t->SetInputMap(token, r);
    if (DatabaseObject* r = Replacement(state, t->GetDeviceMap())) t->SetDeviceMap(token, r);
    if (DatabaseObject* r = Replacement(state, t->GetPreset())) t->SetPreset(token, r);
    if (DatabaseObject* r = Replacement(state, t->GetParameter())) t->SetParameter(token, r);
  }
  if (DatabaseObject* r = Replacement(state, arrangement.GetAutoMidiInputMap()))
    arrangement.SetAutoMidiInputMap(token, r);
  if (DatabaseObject* r = Replacement(state, arrangement.GetAutoAudioInputMap()))
    arrangement.SetAutoAudioInputMap(token, r);
}

void RewireEvents(MergeState& state, Arrangement& arrangement) {
  EventEditScope scope(state.token, arrangement);
  scope.Begin();
  for (Event* e = arrangement.FirstEvent(); e != nullptr;) {
    Event* next = arrangement.NextEvent(e);
    if (e->IsSound()) {
      if (DatabaseObject* sound = state.CounterpartOf(e->GetSource())) SwapEventSource(scope, e, sound);
    } else if (e->IsParam()) {
      auto* param = static_cast<ParamEvent*>(e);
      if (DatabaseObject* r = Replacement(state, param->GetParameter())) param->SetParameter(r);
    }
    e = next;
  }
  scope.Commit();
}

}  // namespace

void RewireArrangements(MergeState& state) {
  for (DatabaseObject* a : CollectOfType(state.source, ObjectType::Arrangement)) {
    auto& arrangement = static_cast<Arrangement&>(*a);
    RewireTracks(state, arrangement);
    RewireEvents(state, arrangement);
  }
}
