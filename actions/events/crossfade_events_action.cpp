/*
 * The fade blocks of a set of Sound events are worked out up front and stored beside the blocks
 * those events had before; redo and undo then write one set or the other through a single edit
 * scope. Two factories find overlaps by walking track lists and fill in both sides of each
 * crossfade, while a third records the current blocks unchanged. The adjust session performs such
 * an unchanged step through the history, then fills in its new blocks and reapplies it directly
 * for as long as it remains the last step.
 */
#include "actions/events/crossfade_events_action.h"

#include "actions/events/event_action_support.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/events/track_event_list.h"

namespace {

// The selected Sound events on tracks (whose lists the scans walk), in
// list order.
std::vector<SoundEvent*> SelectedSoundEvents(const Arrangement& arrangement) {
  std::vector<SoundEvent*> sounds;
  for (Event* e : CollectSelectedEvents(arrangement))
    if (e->IsSound() && e->GetTrack() != nullptr) sounds.push_back(static_cast<SoundEvent*>(e));
  return sounds;
}

bool IsUnselectedSound(const Event& e) { return e.IsSound() && !e.IsSelected(); }

// Fade lengths of a crossfade in the frames of each event's sound: the one
// that starts first fades out from where the other starts, the other fades
// in up to where the first one ends.
struct Crossfade {
  LockToken& token;
  const Arrangement& arrangement;

  // The offset plus the length is the source frame where the event ends, so the result runs from x
  // to that end. With offset 100, length 1000 and x at source frame 900, the fade is 100 + 1000 -
  // 900 = 200 frames.
  std::int64_t FadeOutFrom(const SoundEvent& e, std::int64_t x) const {
    return e.sourceOffset + e.sampleLength - arrangement.ToSourceSamples(token, x, e);
  }
  // The mirror case: with offset 100 and x at source frame 300, the fade covers the first 200
  // frames of the event.
  std::int64_t FadeInTo(const SoundEvent& e, std::int64_t x) const {
    return arrangement.ToSourceSamples(token, x, e) - e.sourceOffset;
  }
};

}  // namespace

CrossfadeEventsAction::CrossfadeEventsAction(std::wstring name) { SetName(std::move(name)); }

// One entry per event lets a neighbour shared by two selected events gather a fade-in from one and
// a fade-out from the other. The returned reference points into entries_, so a later call that
// adds an entry may invalidate it.
SoundEventFade& CrossfadeEventsAction::NewFadeOf(SoundEvent* event) {
  for (Entry& entry : entries_)
    if (entry.event == event) return entry.newFade;
  const SoundEventFade fade = SoundEventFade::Of(*event);
  entries_.push_back({event, fade, fade});
  return entries_.back().newFade;
}

std::unique_ptr<CrossfadeEventsAction> CrossfadeEventsAction::ForMovedEvents(LockToken& token,
                                                                             const Arrangement& arrangement) {
  std::unique_ptr<CrossfadeEventsAction> action(
      new CrossfadeEventsAction(GetText(text_id::edit_CrossfadeMovedEvents)));
  const Crossfade fade{token, arrangement};
  for (SoundEvent* s : SelectedSoundEvents(arrangement)) {
    const TrackEvents& list = s->GetTrack()->events;
    SoundEvent* left = nullptr;
    SoundEvent* right = nullptr;
    // The walk starts at the head of the list, since an event far before s may still reach into
    // it, and stops at the first event starting at or after the end of s.
    for (Event* e = list.First(); e != nullptr && e->position < s->End(); e = list.Next(e)) {
      if (!IsUnselectedSound(*e)) continue;
      // For s at 100..200, a neighbour at 50..120 is left and one at 180..260 is right. One inside
      // s (120..150) or covering it with room on both sides (50..250) is neither and gets no fade.
      // A later left replaces an earlier one, but the first right ends the search.
      if (e->position <= s->position && s->position < e->End() && e->End() < s->End()) {
        left = static_cast<SoundEvent*>(e);
      } else if (e->position >= s->position && e->End() >= s->End()) {
        right = static_cast<SoundEvent*>(e);
        break;
      }
    }
    if (left == nullptr && right == nullptr) continue;
    // Both writes through own come before the calls for the neighbours, which may grow entries_
    // and leave this reference dangling.
    SoundEventFade& own = action->NewFadeOf(s);
    if (left != nullptr) own.fadeIn = fade.FadeInTo(*s, left->End());
    if (right != nullptr) own.fadeOut = fade.FadeOutFrom(*s, right->position);
    if (left != nullptr) action->NewFadeOf(left).fadeOut = fade.FadeOutFrom(*left, s->position);
    if (right != nullptr) action->NewFadeOf(right).fadeIn = fade.FadeInTo(*right, s->End());
  }
  return action;
}

std::unique_ptr<CrossfadeEventsAction> CrossfadeEventsAction::ForOverlappingEvents(LockToken& token,
                                                                                   const Arrangement& arrangement) {
  std::unique_ptr<CrossfadeEventsAction> action(new CrossfadeEventsAction(GetText(text_id::edit_CrossfadeEvents)));
  const Crossfade fade{token, arrangement};
  for (SoundEvent* s : SelectedSoundEvents(arrangement)) {
    const TrackEvents& list = s->GetTrack()->events;
    // Looking only forward from s pairs two events once, from the earlier one. With s at 0..100
    // and the next at 80..150, both fades span 80..100. Events ending before s does are passed
    // over; one ending together with s still qualifies.
    for (Event* e = list.Next(s); e != nullptr && e->position < s->End(); e = list.Next(e)) {
      if (!e->IsSound() || !e->IsSelected() || e->position < s->position || e->End() < s->End()) continue;
      auto* partner = static_cast<SoundEvent*>(e);
      action->NewFadeOf(s).fadeOut = fade.FadeOutFrom(*s, partner->position);
      action->NewFadeOf(partner).fadeIn = fade.FadeInTo(*partner, s->End());
      break;
    }
  }
  return action;
}

std::unique_ptr<CrossfadeEventsAction> CrossfadeEventsAction::ForAdjustSoundEvents(LockToken&,
                                                                                   const Arrangement& arrangement) {
  std::unique_ptr<CrossfadeEventsAction> action(new CrossfadeEventsAction(L"Adjust sound events"));
  // Unlike the crossfade factories, this does not ask for a track. Old and new blocks start equal,
  // so performing the step first leaves every fade as it was.
  for (Event* e : CollectSelectedEvents(arrangement))
    if (e->IsSound()) action->NewFadeOf(static_cast<SoundEvent*>(e));
  return action;
}

bool CrossfadeEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  Write(token, owner, true);
  return true;
}

bool CrossfadeEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  Write(token, owner, false);
  return true;
}

void CrossfadeEventsAction::Write(LockToken& token, Sequence& owner, bool redo) {
  EventEditScope scope(token, owner);
  scope.Begin();
  for (const Entry& entry : entries_) {
    (redo ? entry.newFade : entry.oldFade).WriteTo(*entry.event);
    scope.EventChanged(entry.event);
  }
  scope.Commit();
}

// The pointer is compared but not dereferenced, so it may belong to an action already destroyed.
// The counter must match as well, so an equal address alone does not prove ownership.
bool SoundEventAdjustSession::OwnsLastStep() const noexcept {
  const UndoHistory& history = arrangement_.History();
  return action_ != nullptr && history.ChangeCounter() == counter_ && history.LastDone() == action_;
}

void SoundEventAdjustSession::Apply(LockToken& token, const Compute& compute) {
  if (!OwnsLastStep()) {
    std::unique_ptr<CrossfadeEventsAction> action = CrossfadeEventsAction::ForAdjustSoundEvents(token, arrangement_);
    // Kept because the move empties the unique_ptr; until the history is seen to hold the action,
    // this address serves for comparison only.
    CrossfadeEventsAction* raw = action.get();
    arrangement_.PerformAction(token, std::move(action));
    // A history that keeps no steps has performed and dropped it already.
    action_ = arrangement_.History().LastDone() == raw ? raw : nullptr;
    // Read after the step was performed, so that the session's own step does not count as a
    // foreign change.
    counter_ = arrangement_.History().ChangeCounter();
    if (action_ == nullptr) return;
  }
  // Each new block is computed from the block before the step, not from the last computed one, so
  // repeated dialog changes do not add up.
  for (std::size_t i = 0; i < action_->Count(); ++i) {
    const CrossfadeEventsAction::Entry& entry = action_->At(i);
    action_->SetNewFade(i, compute(*entry.event, entry.oldFade));
  }
  // Called directly rather than through PerformAction, which would add another undo step.
  action_->DoRedo(token, arrangement_);
}
