#include "actions/merge/merge_events_action.h"

#include <memory>

#include "actions/events/event_action_support.h"
#include "actions/samples/progress_share.h"
#include "actions/samples/sample_paste_segment_action.h"
#include "actions/segments/paste_events_action.h"
#include "actions/segments/stretch_segment_action.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/copying/object_clipboard.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/events/track_event_list.h"
#include "model/sounds/sound.h"
#include "model/timeline/position_conversion.h"

namespace {

const Sequence* SourceOf(const Event* event) {
  return static_cast<const Sequence*>(static_cast<const SourceEvent*>(event)->Source());
}

std::int64_t EndOf(const Event& event) { return event.position + event.length; }

// Performs an edit on an object outside the tree and forgets it again, so
// that the object keeps no history of how it was made.
void PerformAndForget(LockToken& token, Sequence& target, std::unique_ptr<EditAction> action) {
  target.PerformAction(token, std::move(action));
  target.History().Clear();
}

}  // namespace

void MergeEventsAction::DropResult() {
  Event* result = result_;
  result_ = nullptr;
  DeleteOwnedEvent(result);
}

MergeEventsAction::MergeEventsAction(LockToken& token, Sequence& owner) {
  SetName(GetText(text_id::edit_MergeEvents));
  if (owner.GetSelectedEventCount() == 0) return;
  Event* first = nullptr;
  for (Event* e = owner.FirstEvent(); e != nullptr && first == nullptr; e = owner.NextEvent(e))
    if (e->IsSelected()) first = e;
  if (first == nullptr || !first->IsSource() || SourceOf(first) == nullptr) return;
  try {
    CollectRun(token, owner, *static_cast<SourceEvent*>(first));
  } catch (...) {
    DropResult();
    DestroyHeldObject(token, held_);
    throw;
  }
}

void MergeEventsAction::CollectRun(LockToken& token, Sequence& owner, SourceEvent& first) {
  const Sequence& firstSource = *SourceOf(&first);
  if (first.IsSound()) {
    auto* m = CreateEventOf<SoundEvent>();
    m->Init(first.position, first.length, first.sourceOffset, first.Source(), first.track);
    result_ = m;
  } else {
    result_ = CreateEventOf<SourceEvent>();
    result_->Set(first.position, first.length, first.sourceOffset, first.stretch, first.Source(), first.track);
  }
  result_->flags |= event_flags::kSelected;
  merged_.push_back(&first);

  bool sameSource = firstSource.GetSourceUserCount() > 1;
  const SoundEvent* lastSound = first.IsSound() ? static_cast<const SoundEvent*>(&first) : nullptr;
  TrackEventList* track = first.GetTrack();
  for (Event* t = track != nullptr ? track->events.Next(&first) : nullptr; t != nullptr; t = track->events.Next(t)) {
    if (!t->IsSelected() || t->kind != first.kind) break;
    const auto* next = static_cast<SourceEvent*>(t);
    const Sequence* source = SourceOf(next);
    if (source == nullptr || source->GetKind() != firstSource.GetKind()) break;
    if (sameSource) {
      const std::int64_t end = EndOf(*result_);
      sameSource = source == &firstSource && next->position == end && next->stretch == result_->stretch &&
                   SourcePositionOfEvent(token, owner, end, *result_) ==
                       SourcePositionOfEvent(token, owner, next->position, *next);
    }
    merged_.push_back(t);
    result_->length = EndOf(*t) - result_->position;
    if (t->IsSound()) lastSound = static_cast<const SoundEvent*>(t);
  }
  if (merged_.size() < 2) {
    DropResult();
    merged_.clear();
    return;
  }
  if (lastSound != nullptr) {
    auto* m = static_cast<SoundEvent*>(result_);
    m->flags = (m->flags & ~event_flags::kFollowsSound) | (lastSound->flags & event_flags::kFollowsSound);
    if ((m->flags & event_flags::kFollowsSound) != 0)
      m->sampleLength = lastSound->sampleLength +
                        SourcePositionOfEvent(token, owner, lastSound->position, *m) - m->sourceOffset;
  }
  if (!sameSource && !MakeSource(token, owner, firstSource)) {
    // A stretch could not be read from its sound's file: nothing is merged
    // with silence in its place.
    DropResult();
    DestroyHeldObject(token, held_);
    held_ = nullptr;
    merged_.clear();
    refused_ = true;
    return;
  }
  CollectReferences(merged_);
}

bool MergeEventsAction::MakeSource(LockToken& token, Sequence& owner, const Sequence& firstSource) {
  result_->stretch = 1.0;
  result_->flags &= ~event_flags::kStretched;
  Sequence* made;
  if (result_->IsSeq()) {
    made = new Sequence(token);
    made->SetKind(firstSource.GetKind());
    made->SetTickBased(token, firstSource.IsTickBased());
  } else {
    const auto& sound = static_cast<const Sound&>(firstSource);
    auto* newSound = new Sound(token);
    newSound->SetFormat(token, sound.GetLayout(), sound.GetBits(), 0);
    made = newSound;
  }
  held_ = made;
  made->MakeUniqueChildName(token, firstSource.GetName(), &owner, nullptr, false);
  result_->sourceOffset = 0;
  result_->SetSource(made);
  if (result_->IsSeq()) {
    FillSequence(token, owner, *made);
    return true;
  }
  return FillSound(token, owner, *made);
}

void MergeEventsAction::FillSequence(LockToken& token, Sequence& owner, Sequence& target) {
  ObjectClipboard clipboard;
  ChangeBatch batch(token, target);
  for (Event* e : merged_) {
    const auto& event = *static_cast<const SourceEvent*>(e);
    auto& source = const_cast<Sequence&>(*SourceOf(e));
    const auto played = static_cast<std::int64_t>(double(event.length) / event.stretch);
    clipboard.CopySoundRange(token, source, event.sourceOffset, played, 0, nullptr);
    const std::int64_t at =
        ConvertPosition(token, owner, target, event.position, result_->position, result_->sourceOffset);
    PerformAndForget(token, target, std::make_unique<PasteEventsAction>(token, clipboard, target, at, 0));
    if ((event.flags & event_flags::kStretched) != 0)
      PerformAndForget(token, target,
                       std::make_unique<StretchSegmentAction>(token, target, at, played, event.length));
  }
  clipboard.Clear(token);
}

bool MergeEventsAction::FillSound(LockToken& token, Sequence& owner, Sequence& target) {
  auto& sound = static_cast<Sound&>(target);
  ObjectClipboard clipboard;
  ChangeBatch batch(token, target);
  ProgressTask* progress = owner.currentProgress;
  sound.currentProgress = progress;
  const std::size_t steps = 3 * merged_.size();
  std::size_t step = 0;
  for (Event* e : merged_) {
    const auto& event = *static_cast<const SoundEvent*>(e);
    auto& source = const_cast<Sequence&>(*SourceOf(e));
    bool copied = false;
    {
      ProgressShare share(progress, step++, steps);
      copied = clipboard.CopySoundRange(token, source, event.sourceOffset, event.sampleLength, 0, share.Task());
    }
    if (!copied) {
      sound.currentProgress = nullptr;
      return false;
    }
    const std::int64_t at =
        ConvertPosition(token, owner, target, event.position, result_->position, result_->sourceOffset);
    {
      ProgressShare share(progress, step++, steps);
      target.PerformAction(token, std::make_unique<SamplePasteSegmentAction>(token, clipboard, sound, at, 0));
    }
    ProgressShare share(progress, step++, steps);
    target.History().Clear();
  }
  sound.currentProgress = nullptr;
  clipboard.Clear(token);
  return true;
}

MergeEventsAction::~MergeEventsAction() {
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  if (IsDone()) DeleteOwnedEvents(merged_);
  else DropResult();
  DestroyHeldObject(guard, held_);
  held_ = nullptr;
}

bool MergeEventsAction::DoRedo(LockToken& token, Sequence& owner) {
  if (refused_) return false;
  if (result_ == nullptr) return true;
  if (held_ != nullptr) {
    held_->AttachChild(token, owner, nullptr);
    held_ = nullptr;
  }
  places_.Capture(owner, merged_);
  EventEditScope scope(token, owner);
  scope.Begin();
  TakeReferencedEvents(scope);
  RemoveAll(scope, merged_, true);
  InsertResolvingSource(scope, result_, nullptr);
  scope.Commit();
  return true;
}

bool MergeEventsAction::DoUndo(LockToken& token, Sequence& owner) {
  if (result_ == nullptr) return true;
  RestoreKeptObjects(token, owner);
  EventEditScope scope(token, owner);
  scope.Begin();
  scope.Remove(result_);
  places_.Restore(scope, true);
  DatabaseObject* source = result_->Source();
  if (HasPrivateSource(result_, owner)) {
    result_->DetachSource(std::uint32_t(source->GetId()));
    if (source->GetUseCount() == 0) {
      source->Detach(token);
      source->ReleaseRefs();
      held_ = source;
    }
  }
  scope.Commit();
  return true;
}
