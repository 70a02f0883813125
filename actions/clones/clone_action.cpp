/*
 * Builds the copies up front and then only exchanges sources. Both factories fill the entry list
 * through Add and finish with BuildCopies, which makes one copy per entry and hands the copies to
 * the base class to hold. Each entry stores the id of the source its event is to play next, and
 * SwapSources trades that id with the one in use, so one routine serves redo and undo. Redo must
 * put the held copies back into the tree before swapping, because sources are looked up by id.
 */
#include "actions/clones/clone_action.h"

#include "actions/events/event_action_support.h"
#include "actions/samples/progress_share.h"
#include "actions/segments/crop_segment_action.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "model/timeline/position_conversion.h"

namespace {

// Valid for source events only: the cast is unchecked, so callers test IsSource first.
DatabaseObject* PlayedSource(const Event* event) { return static_cast<const SourceEvent*>(event)->Source(); }

// Where a cropped curve copy ends, in the owner's positions: at the event's
// end, or just past the point after the last one before it when that point
// starts a shaped segment, so that the segment stays whole.
std::int64_t CurveCropEnd(LockToken& token, const Sequence& owner, const Sequence& source, const Sequence& copy,
                          const SourceEvent& event) {
  // With positions that convert one to one, an event at 1000 with length 500 and offset 200 plays
  // its source up to 700. If the last point before 700 lies at 600 and is shaped, and the next
  // lies at 800, the end becomes the owner position of 801, which is 1601. The extra 1 keeps the
  // point at 800 inside the exclusive end.
  const std::int64_t end = event.position + event.length;
  const std::int64_t sourceEnd = SourcePositionOfEvent(token, owner, end, event);
  const Event* last = nullptr;
  for (const Event* e = copy.FirstEvent(); e != nullptr && e->position < sourceEnd; e = copy.NextEvent(e))
    if (e->Kind() == EventKind::Point) last = e;
  if (last == nullptr || (last->flags & event_flags::kPointShapeMask) == 0) return end;
  const Event* next = copy.NextEvent(last);
  while (next != nullptr && next->Kind() != EventKind::Point) next = copy.NextEvent(next);
  if (next == nullptr) return end;
  // A stretched event maps its source positions through its own stretch, so the way back to the
  // owner's positions has to use it too.
  if ((event.flags & event_flags::kStretched) != 0)
    return ConvertPositionStretched(token, source, owner, next->position + 1, event.sourceOffset, event.position,
                                    event.stretch);
  return ConvertPosition(token, source, owner, next->position + 1, event.sourceOffset, event.position);
}

// The object an event plays again after a step: the owner itself, or the
// first object of the event's source type with the id below `root`.
DatabaseObject* FindPlayable(Sequence& owner, DatabaseObject& root, std::uint32_t id, const Event& event) {
  // Id 0 stands for no source, as SwapSources writes it for an event that had none.
  if (id == 0) return nullptr;
  const ObjectType type = event.IsSeq() ? ObjectType::Sequence : ObjectType::Sound;
  if (std::int32_t(id) == owner.GetId()) return owner.GetType() == type ? &owner : nullptr;
  return root.FindById(std::int32_t(id), type);
}

DatabaseObject& TreeTop(DatabaseObject& object) {
  DatabaseObject* top = &object;
  while (top->GetParent() != nullptr) top = top->GetParent();
  return *top;
}

}  // namespace

CloneAction::CloneAction(bool crop) : crop_(crop) { SetName(GetText(text_id::edit_Clone)); }

void CloneAction::Add(Event* event) {
  // The source id stays 0 until BuildCopies has made the copy; the offset is kept now because a
  // cropping redo overwrites it.
  entries_.push_back({event, 0, static_cast<SourceEvent*>(event)->sourceOffset});
  if (event->IsSound()) ++soundCount_;
}

std::unique_ptr<CloneAction> CloneAction::FromSelection(LockToken& token, Sequence& owner, bool crop) {
  std::unique_ptr<CloneAction> action(new CloneAction(crop));
  for (Event* e : CollectSelectedEvents(owner)) {
    if (!e->IsSource()) continue;
    // Sounds pass through this cast as well, since Sound derives from Sequence.
    const auto* source = static_cast<const Sequence*>(PlayedSource(e));
    if (source != nullptr && source->GetSourceUserCount() > 1) action->Add(e);
  }
  action->BuildCopies(token, owner);
  return action;
}

std::unique_ptr<CloneAction> CloneAction::FromList(LockToken& token, Sequence& owner,
                                                   const std::vector<Event*>& events, bool crop) {
  std::unique_ptr<CloneAction> action(new CloneAction(crop));
  // Unlike the selection, a listed event gets a copy even when it is the only user of its source.
  for (Event* e : events)
    if (e->IsSource() && PlayedSource(e) != nullptr) action->Add(e);
  action->BuildCopies(token, owner);
  return action;
}

void CloneAction::BuildCopies(LockToken& token, Sequence& owner) {
  if (entries_.empty()) return;
  std::vector<DatabaseObject*> made;
  try {
    // Index of the current sound among soundCount_ sounds; with three sounds the shares are 0, 1
    // and 2 of 3, and sequences take none.
    std::size_t sound = 0;
    for (Entry& entry : entries_) {
      // Each sound takes an equal share of the progress range.
      ProgressShare share(entry.event->IsSound() ? owner.currentProgress : nullptr, sound, std::size_t(soundCount_));
      if (entry.event->IsSound()) ++sound;
      DatabaseObject* copy = CopySource(token, owner, entry, made);
      made.push_back(copy);
      entry.sourceId = std::uint32_t(copy->GetId());
    }
  } catch (...) {
    // Until KeepNewObjects runs, this list is the only record of the finished copies, so a failure
    // has to destroy them here before it is passed on.
    for (DatabaseObject* copy : made) DestroyHeldObject(token, copy);
    throw;
  }
  KeepNewObjects(made);
}

DatabaseObject* CloneAction::CopySource(LockToken& token, Sequence& owner, Entry& entry,
                                        std::vector<DatabaseObject*>& made) {
  const auto& event = *static_cast<const SourceEvent*>(entry.event);
  const auto& source = *static_cast<const Sequence*>(event.Source());
  Sequence* copy;
  if (event.IsSeq()) {
    // A sequence is copied whole and cropped afterwards, while a sound is copied from the start
    // only over the wanted range.
    copy = new Sequence(token, source, 0, -1);
    if (crop_) {
      const std::int64_t end = copy->GetKind() == SequenceKind::Curve
                                   ? CurveCropEnd(token, owner, source, *copy, event)
                                   : event.position + event.length;
      // The end is converted back to a source position, so the length is in the source's own
      // units: playing from 200 to 801 gives 601.
      const std::int64_t length = SourcePositionOfEvent(token, owner, end, event) - event.sourceOffset;
      copy->PerformAction(token, std::make_unique<CropSegmentAction>(token, *copy, event.sourceOffset, length));
      // The crop is part of making the copy, so it must not remain as an undo step of the copy's
      // own.
      copy->History().Clear();
    }
  } else {
    const auto& sound = static_cast<const Sound&>(source);
    const auto& soundEvent = static_cast<const SoundEvent&>(event);
    const std::int64_t from = crop_ ? soundEvent.sourceOffset : 0;
    const std::int64_t length = crop_ ? soundEvent.sampleLength : sound.GetLength();
    auto* copied = new Sound(token, sound, from, length, owner.currentProgress);
    copied->SetFilePath(token, L"");
    copy = copied;
  }
  // Earlier copies of this run are not in the tree yet, so they are passed beside the owner for
  // the name to be unique among them too.
  copy->MakeUniqueChildName(token, source.GetName(), &owner, &made, false);
  return copy;
}

bool CloneAction::DoRedo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  RestoreKeptObjects(token, owner);  // the copies enter the tree
  SwapSources(token, owner, true);
  return true;
}

bool CloneAction::DoUndo(LockToken& token, Sequence& owner) {
  ChangeBatch batch(token, owner);
  SwapSources(token, owner, false);
  return true;
}

// Exchanges ids entry by entry: if an event plays source 12 and its entry holds 57, a redo leaves
// the event on 57 and the entry holding 12, and the next undo reverses that. Steps must therefore
// alternate strictly between redo and undo.
void CloneAction::SwapSources(LockToken& token, Sequence& owner, bool redo) {
  EventEditScope scope(token, owner);
  scope.Begin();
  scope.SetKeepOrder(true);
  for (Entry& entry : entries_) {
    auto* e = static_cast<SourceEvent*>(entry.event);
    // Read before the removal, while the event still has its place in the list, so that it can go
    // back in front of the same neighbour.
    Event* follower = owner.NextEvent(e);
    scope.Remove(e);
    DatabaseObject* current = e->Source();
    const std::uint32_t currentId = current != nullptr ? std::uint32_t(current->GetId()) : 0;
    // Undo gives up a private copy once no event plays it; the old source
    // may lie anywhere in the project.
    if (!redo && HasPrivateSource(e, owner)) {
      // The use count can reach 0 only after this event has let go, so detaching comes before the
      // test.
      e->DetachSource(currentId);
      if (current->GetUseCount() == 0) TakeOutOfTree(token, current);
    }
    // On redo the copies are already below the owner, so the search can start there.
    e->SetSource(FindPlayable(owner, redo ? static_cast<DatabaseObject&>(owner) : TreeTop(owner), entry.sourceId, *e));
    // A cropped copy begins with what the event played, so its offset becomes 0; an undo returns
    // to the full source and needs the old offset.
    if (crop_) e->sourceOffset = redo ? 0 : entry.oldOffset;
    entry.sourceId = currentId;
    scope.Insert(e, follower);
  }
  scope.SetKeepOrder(false);
  scope.Commit();
}
