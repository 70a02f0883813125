/*
 * Copies clipboard events into an owner at a new time and track row. The constructor filters and
 * clones them, renumbers bundles among the copies and has sources brought in where the project
 * differs. Redo attaches the sources and inserts the copies into the event list; undo removes them
 * and then takes back the unused sources.
 */
#include "actions/segments/paste_events_action.h"

#include <algorithm>

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/object_clipboard.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace {

// Whether an owner of the kind holds the event's kind.
bool Accepts(SequenceKind owner, const Event& event) {
  switch (event.Kind()) {
    case EventKind::Tempo:
    case EventKind::SysEx:
      return owner == SequenceKind::Arrangement;
    case EventKind::Point:
      return owner == SequenceKind::Curve;
    case EventKind::Param:
      // A Param event without a parameter is refused, as is a Seq or Sound event without a source
      // below.
      return owner == SequenceKind::Arrangement && static_cast<const ParamEvent&>(event).GetParameter() != nullptr;
    case EventKind::Marker:
      return true;
    case EventKind::Note:
      return owner == SequenceKind::Notes;
    case EventKind::Seq:
    case EventKind::Sound:
      return owner == SequenceKind::Arrangement && event.GetSource() != nullptr;
  }
  return false;
}

// The index in the result is the row number used for pasting. Other owners get an empty list, so
// events with a track find no row there.
std::vector<Track*> TracksInRowOrder(Sequence& owner) {
  std::vector<Track*> rows;
  if (owner.GetType() != ObjectType::Arrangement) return rows;
  const auto& arrangement = static_cast<const Arrangement&>(owner);
  for (Track* t = arrangement.FirstListedTrack(); t != nullptr; t = arrangement.TrackAfter(t)) rows.push_back(t);
  return rows;
}

}  // namespace

PasteEventsAction::PasteEventsAction(LockToken& token, const ObjectClipboard& clipboard, Sequence& owner,
                                     std::int64_t position, std::int32_t targetTrack)
    : position_(position) {
  SetName(GetText(clipboard.IsRangeCopy() ? text_id::edit_PasteSegment : text_id::edit_PasteEvents));
  const std::vector<Track*> rows = TracksInRowOrder(owner);
  // With a clipboard start of 400 and a paste at 1000 the shift is 600, so an event at 450 lands
  // at 1050.
  const std::int64_t shift = position - clipboard.GetStart();
  const std::int64_t rowShift = std::int64_t{targetTrack} - clipboard.GetAnchor();
  for (const ClipboardEvent& c : clipboard.Events()) {
    const Event& e = *c.event;
    if (!Accepts(owner.GetKind(), e)) continue;
    Track* track = nullptr;
    if (e.HasTrack()) {
      const std::int64_t row = c.trackRow + rowShift;
      // The clipboard row is tested by itself too, because a negative one plus a positive row
      // shift could hit a real track.
      if (c.trackRow < 0 || row < 0 || row >= static_cast<std::int64_t>(rows.size())) continue;
      track = rows[static_cast<std::size_t>(row)];
    }
    const std::int64_t at = e.position + shift;
    // An event at 10 with a clipboard start of 40, pasted at 20, would land at -10 and is left
    // out.
    if (at < 0) continue;
    Event* copy = Event::Clone(&e);
    if (copy == nullptr) continue;
    copy->position = at;
    if (track != nullptr) copy->SetTrack(track);
    new_.push_back(copy);
  }
  if (new_.empty()) return;
  EventEditScope scope(token, owner);
  RenumberBundles(scope, new_);
  BringInSources(token, clipboard, owner);
}

void PasteEventsAction::BringInSources(LockToken& token, const ObjectClipboard& clipboard, Sequence& owner) {
  DatabaseObject* project = owner.GetProject();
  // Other owners accept no Seq or Sound events, and within one project the clones go on using the
  // sources they have.
  if (owner.GetType() != ObjectType::Arrangement || project == nullptr || project == clipboard.GetSourceProject())
    return;
  sources_.BringIn(token, *project, owner, new_);
}

PasteEventsAction::~PasteEventsAction() {
  if (!IsDone()) DeleteOwnedEvents(new_);
}

bool PasteEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  // The sources join the tree before the events that play them enter the list.
  sources_.Attach(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  InsertInOrder(scope, new_, true);
  scope.Commit();
  return true;
}

bool PasteEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  EventEditScope scope(token, owner);
  scope.Begin();
  RemoveAll(scope, new_, true);
  // Has to follow the removal, as the pasted events would still count as users of their sources.
  sources_.TakeBackUnused(token);
  scope.Commit();
  return true;
}
