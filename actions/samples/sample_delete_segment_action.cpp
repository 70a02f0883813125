#include "actions/samples/sample_delete_segment_action.h"

#include <algorithm>
#include <memory>

#include "actions/samples/progress_share.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/copying/object_clipboard.h"
#include "model/sounds/sound.h"

SampleDeleteSegmentAction::SampleDeleteSegmentAction(LockToken& token, Sound& sound, std::int64_t first,
                                                     std::int64_t count)
    : SampleDataAction(token, sound, first, std::min(count, std::max<std::int64_t>(sound.GetLength() - first, 0))),
      events_(token, sound, first, count) {
  SetName(GetText(text_id::edit_DeleteSegment));
  SaveRange(token, sound.currentProgress);
}

bool SampleDeleteSegmentAction::DoRedo(LockToken& token, Sequence& owner) {
  events_.DoRedo(token, owner);
  events_.SetDone(true);
  RemoveRange(token, AsSound(owner));
  return true;
}

bool SampleDeleteSegmentAction::DoUndo(LockToken& token, Sequence& owner) {
  events_.DoUndo(token, owner);
  events_.SetDone(false);
  InsertSaved(token, AsSound(owner));
  return true;
}

SampleCutSegmentAction::SampleCutSegmentAction(LockToken& token, Sound& sound, std::int64_t first,
                                               std::int64_t count)
    : SampleDeleteSegmentAction(token, sound, first, count) {
  SetName(GetText(text_id::edit_CutSegment));
}

void CutSoundSegment(LockToken& token, ObjectClipboard& clipboard, Sound& sound, std::int64_t first,
                     std::int64_t count) {
  ProgressTask task(L"Cut segment");
  ProgressTask* previous = sound.currentProgress;
  sound.currentProgress = &task;
  {
    ProgressShare copying(&task, 0.0, 0.5);
    clipboard.CopySoundRange(token, sound, first, count, 0, &task);
  }
  std::unique_ptr<SampleCutSegmentAction> action;
  {
    ProgressShare saving(&task, 0.5, 1.0);
    action = std::make_unique<SampleCutSegmentAction>(token, sound, first, count);
  }
  sound.PerformAction(token, std::move(action));
  sound.currentProgress = previous;
}
