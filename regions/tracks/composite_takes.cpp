/*
 * Finds the takes lying under a composite track's event and changes which of them the event plays.
 * CollectTakeEvents gathers the candidates, IsCurrentTake recognises the one being played, and
 * SetCompositeTake puts a take's source, offset and name on the event as an undoable action.
 * SelectNextTake joins the three to step through the takes.
 */
#include "regions/tracks/composite_takes.h"

#include <memory>

#include "actions/compound_action.h"
#include "actions/properties/event_placement_actions.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/timeline/position_conversion.h"
#include "model/tracks/track.h"

namespace {

// The source must not be null; callers test it first.
SequenceKind KindOf(const DatabaseObject* source) { return static_cast<const Sequence*>(source)->GetKind(); }

// A null name and an empty one become equal here, so they never count as a change.
std::wstring OwnName(const SourceEvent& event) { return event.name != nullptr ? event.name : L""; }

// The offset into the take's source that the composite event starts at.
std::int64_t TakeOffsetAt(LockToken& token, const Arrangement& arrangement, const SourceEvent& take,
                          std::int64_t start) {
  // Events that start together need no conversion, so the offset is taken over exactly.
  if (take.position == start) return take.sourceOffset;
  return SourcePositionOfEvent(token, arrangement, start, take);
}

// The name counts too: a take with the same source and offset but another name is still applied.
bool PlaysAlready(const SourceEvent& composite, const SourceEvent& take, std::int64_t offset) {
  return composite.Source() == take.Source() && composite.sourceOffset == offset && OwnName(composite) == OwnName(take);
}

bool IsCompositeSourceEvent(const Event& event) {
  if (!event.IsSource()) return false;
  const auto* track = static_cast<const Track*>(static_cast<const SourceEvent&>(event).track);
  return track != nullptr && track->IsCompositeTrack();
}

}  // namespace

// Clears the list first, so one vector can serve several events. It stays empty for an event that
// is not on a composite track or has no source.
void CollectTakeEvents(LockToken& /*token*/, const SourceEvent& composite, std::vector<SourceEvent*>& takes) {
  takes.clear();
  const auto* track = static_cast<const Track*>(composite.track);
  const DatabaseObject* source = composite.Source();
  if (track == nullptr || !track->IsCompositeTrack() || source == nullptr) return;
  const SequenceKind kind = KindOf(source);
  const std::int64_t start = composite.position;
  // The takes lie on the composite track's own children, where recording
  // puts them. A composite track never hosts an effect chain, so none of
  // its children is the lane of another track and each is read as it is.
  for (const Track* child = track->FirstChild(); child != nullptr; child = track->NextChild(child)) {
    if (child->IsParameterTrack()) continue;
    // Events are in order of position, so the walk stops at the first one after the start. A take
    // counts when it covers the start itself: for a start of 100, one from 100 to 200 does, but
    // one from 50 to 100 does not.
    for (Event* e = child->FirstEvent(); e != nullptr && e->position <= start; e = child->events.Next(e)) {
      if (!e->IsSource()) continue;
      auto* take = static_cast<SourceEvent*>(e);
      if (take->Source() != nullptr && KindOf(take->Source()) == kind && take->End() > start) takes.push_back(take);
    }
  }
}

std::wstring TakeName(const SourceEvent& take) {
  if (take.name != nullptr && take.name[0] != 0) return take.name;
  const DatabaseObject* source = take.Source();
  return source != nullptr ? source->GetName() : L"";
}

// Compares the composite's offset with the place the take's source reaches at the composite's
// start. The two must be equal to the unit. A stretch of 2.0 is passed as 0.5, and a stretch of 0
// as 1.0 to avoid dividing by zero.
bool IsCurrentTake(LockToken& token, const Arrangement& arrangement, const SourceEvent& composite,
                   const SourceEvent& take) {
  const DatabaseObject* source = take.Source();
  if (source == nullptr || composite.Source() != source) return false;
  if (take.position == composite.position) return take.sourceOffset == composite.sourceOffset;
  const auto& played = static_cast<const Sequence&>(*source);
  const std::int64_t at = ConvertPositionAuto(token, arrangement, played, composite.position, take.position,
                                              take.sourceOffset, take.stretch != 0.0 ? 1.0 / take.stretch : 1.0);
  return at == composite.sourceOffset;
}

bool SetCompositeTake(LockToken& token, Arrangement& arrangement, SourceEvent& composite, std::size_t index,
                      const std::vector<SourceEvent*>& takes) {
  if (index >= takes.size() || !composite.IsSource()) return false;
  const SourceEvent& chosen = *takes[index];
  if (chosen.Source() == nullptr) return false;
  // Made only at the first real change, so choosing what already plays leaves no undo step. Later
  // changes join the same compound.
  CompoundAction* compound = nullptr;
  bool changed = false;
  const auto apply = [&](SourceEvent& event, const SourceEvent& take) {
    const std::int64_t offset = TakeOffsetAt(token, arrangement, take, event.position);
    if (PlaysAlready(event, take, offset)) return;
    if (compound == nullptr) {
      compound = PerformCompoundAction(arrangement, token);
      if (compound != nullptr) compound->SetName(L"Set composite take");
    }
    changed |= CompoundAction::PerformAndAppendTo(
        compound, token, arrangement,
        std::make_unique<SetCompositeTakeAction>(&event, take.Source(), offset, OwnName(take)));
  };
  apply(composite, chosen);

  // The other selected composite events follow the choice, each with the matching take from its
  // own list.
  if (arrangement.GetSelectedEventCount() > 1) {
    const std::wstring name = OwnName(chosen);
    const std::wstring sourceName = chosen.Source()->GetName();
    std::vector<SourceEvent*> others;
    std::vector<SourceEvent*> selected;
    // Collected before the edits, so that the arrangement is not changed while it is being walked.
    for (Event* e = arrangement.FirstEvent(); e != nullptr; e = arrangement.NextEvent(e))
      if (e != &composite && e->IsSelected() && IsCompositeSourceEvent(*e)) selected.push_back(static_cast<SourceEvent*>(e));
    for (SourceEvent* event : selected) {
      CollectTakeEvents(token, *event, others);
      for (const SourceEvent* take : others) {
        // A named choice matches takes by name. An unnamed one matches only unnamed takes whose
        // source has the same name.
        const bool matches = !name.empty() ? OwnName(*take) == name
                                           : OwnName(*take).empty() && take->Source() != nullptr &&
                                                 take->Source()->GetName() == sourceName;
        if (!matches) continue;
        apply(*event, *take);
        // The first match wins; an event without one keeps its take.
        break;
      }
    }
  }
  return changed;
}

void SelectNextTake(LockToken& token, Arrangement& arrangement, SourceEvent& composite) {
  std::vector<SourceEvent*> takes;
  CollectTakeEvents(token, composite, takes);
  if (takes.empty()) return;
  // The size serves as the mark for no current take, in which case the first take is chosen.
  std::size_t current = takes.size();
  for (std::size_t i = 0; i < takes.size(); ++i)
    if (IsCurrentTake(token, arrangement, composite, *takes[i])) {
      current = i;
      break;
    }
  if (current == takes.size()) {
    SetCompositeTake(token, arrangement, composite, 0, takes);
    return;
  }
  // Wraps round and skips takes that would change nothing. With three takes and the last one
  // current, it tries 0 and then 1; with a single take it does nothing.
  for (std::size_t step = 1; step < takes.size(); ++step)
    if (SetCompositeTake(token, arrangement, composite, (current + step) % takes.size(), takes)) return;
}
