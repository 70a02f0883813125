/*
 * Prepares one cut per suitable selected event, by performing it on the event's source and undoing
 * it again, and later steps those cuts through the sources' own histories. The entries tie an
 * event to its cut by serial id. Step handles both directions under one edit scope and compares
 * that id with the state of the source's history before it touches anything. Sounds draw on the
 * owner's progress record, which is lent to the source for the duration of a step.
 */
#include "actions/clones/crop_action.h"

#include <memory>

#include "actions/events/event_action_support.h"
#include "actions/samples/progress_share.h"
#include "actions/samples/sample_crop_segment_action.h"
#include "actions/segments/crop_segment_action.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "model/timeline/position_conversion.h"

namespace {

Sequence* SourceOf(const Event* event) {
  return static_cast<Sequence*>(static_cast<const SourceEvent*>(event)->Source());
}

// Whether the event plays less than the whole of its source.
bool PlaysPart(LockToken& token, const Sequence& owner, const SourceEvent& event, const Sequence& source) {
  // A sound is measured by its sample count, whereas a sequence needs the event's end converted to
  // a source position: with offset 0 and a source ending at 4000, an event that stops at 3000
  // plays a part.
  if (event.IsSound())
    return event.sourceOffset != 0 ||
           static_cast<const SoundEvent&>(event).sampleLength < static_cast<const Sound&>(source).GetLength();
  return event.sourceOffset != 0 ||
         SourcePositionOfEvent(token, owner, event.position + event.length, event) < source.GetEndPosition();
}

// Lends the owner's progress record to a source for one of its steps.
class LentProgress {
 public:
  LentProgress(Sequence& source, ProgressTask* task) : source_(source), saved_(source.currentProgress) {
    source_.currentProgress = task;
  }
  // Restoring in the destructor also covers a step that throws, so the source is not left pointing
  // at the owner's record.
  ~LentProgress() { source_.currentProgress = saved_; }
  // A copy would write the saved pointer back a second time, possibly over a later value.
  LentProgress(const LentProgress&) = delete;
  LentProgress& operator=(const LentProgress&) = delete;

 private:
  Sequence& source_;
  ProgressTask* saved_;
};

}  // namespace

// Works in two passes because the progress shares need the total number of sounds before the first
// cut is made. The events keep their offsets here; those change when the action itself is redone.
CropAction::CropAction(LockToken& token, Sequence& owner) {
  SetName(GetText(text_id::edit_Crop));
  for (Event* e : CollectSelectedEvents(owner)) {
    if (!e->IsSource()) continue;
    Sequence* source = SourceOf(e);
    // Exactly one user is required, since cutting a shared source would change what its other
    // events play.
    if (source == nullptr || source->GetSourceUserCount() != 1) continue;
    if (!PlaysPart(token, owner, *static_cast<const SourceEvent*>(e), *source)) continue;
    entries_.push_back({e, 0, static_cast<SourceEvent*>(e)->sourceOffset});
    if (e->IsSound()) ++soundCount_;
  }
  std::size_t sound = 0;
  std::vector<Entry> built;
  for (Entry& entry : entries_) {
    const auto& event = *static_cast<const SourceEvent*>(entry.event);
    Sequence& source = *SourceOf(entry.event);
    {
      ProgressShare share(event.IsSound() ? owner.currentProgress : nullptr, sound, std::size_t(soundCount_));
      // For a sequence the source is lent its own current record, which makes the loan a change of
      // nothing.
      LentProgress lent(source, event.IsSound() ? owner.currentProgress : source.currentProgress);
      std::unique_ptr<EditAction> cut;
      if (event.IsSound()) {
        cut = std::make_unique<SampleCropSegmentAction>(token, static_cast<Sound&>(source), event.sourceOffset,
                                                        static_cast<const SoundEvent&>(event).sampleLength);
      } else {
        const std::int64_t end = SourcePositionOfEvent(token, owner, event.position + event.length, event);
        cut = std::make_unique<CropSegmentAction>(token, source, event.sourceOffset, end - event.sourceOffset);
      }
      // Taken before the cut is moved into the history, after which this pointer is empty.
      entry.cutId = cut->GetSerialId();
      source.PerformAction(token, std::move(cut));
    }
    if (event.IsSound()) ++sound;
    // A cut the history did not keep cannot be stepped: the entry goes.
    if (source.History().CurrentStamp() != entry.cutId) continue;
    // Stepping back leaves the source uncut and the cut waiting as its next redo, which is where
    // Step looks for it.
    source.History().Undo();
    built.push_back(entry);
  }
  entries_ = std::move(built);
  // Counted again because dropped entries would otherwise leave Step with shares that no sound
  // takes.
  soundCount_ = 0;
  for (const Entry& entry : entries_)
    if (entry.event->IsSound()) ++soundCount_;
}

// Reports success even when some sources were skipped; an entry whose history has moved on does
// not block the others.
bool CropAction::DoRedo(LockToken& token, Sequence& owner) {
  Step(token, owner, true);
  return true;
}

bool CropAction::DoUndo(LockToken& token, Sequence& owner) {
  Step(token, owner, false);
  return true;
}

void CropAction::Step(LockToken& token, Sequence& owner, bool redo) {
  EventEditScope scope(token, owner);
  scope.Begin();
  std::size_t sound = 0;
  for (Entry& entry : entries_) {
    auto* e = static_cast<SourceEvent*>(entry.event);
    Sequence* source = SourceOf(e);
    // An event may have no source by now, in which case its entry is passed over.
    UndoHistory* history = source != nullptr ? &source->History() : nullptr;
    // The cut is stepped only where the source's history stands at it: the
    // next step to redo, the last done step to undo.
    const bool atCut = history != nullptr &&
                       (redo ? history->FirstUndone() != nullptr && history->FirstUndone()->GetSerialId() == entry.cutId
                             : history->CurrentStamp() == entry.cutId);
    if (atCut) {
      ProgressShare share(e->IsSound() ? owner.currentProgress : nullptr, sound, std::size_t(soundCount_));
      LentProgress lent(*source, e->IsSound() ? owner.currentProgress : source->currentProgress);
      if (redo ? history->Redo() : history->Undo()) {
        // After the cut the source starts at the played stretch, so an offset of 4800 becomes 0,
        // and undo brings back 4800.
        e->sourceOffset = redo ? 0 : entry.oldOffset;
        scope.EventChanged(e);
      }
    }
    // Advances for skipped sounds too, so that each later sound keeps its own share.
    if (e->IsSound()) ++sound;
  }
  scope.Commit();
}
