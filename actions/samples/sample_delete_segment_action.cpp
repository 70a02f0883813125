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
    : SampleSegmentAction(token, sound, first, std::min(count, std::max<std::int64_t>(sound.GetLength() - first, 0)),
                          &SampleDeleteSegmentAction::RemoveRange, &SampleDeleteSegmentAction::InsertSaved, token,
                          sound, first, count) {
  SetName(GetText(text_id::edit_DeleteSegment));
  if (LoadSource(token, sound)) SaveRange(token, sound.currentProgress);
}

SampleCutSegmentAction::SampleCutSegmentAction(LockToken& token, Sound& sound, std::int64_t first,
                                               std::int64_t count)
    : SampleDeleteSegmentAction(token, sound, first, count) {
  SetName(GetText(text_id::edit_CutSegment));
}

bool CutSoundSegment(LockToken& token, ObjectClipboard& clipboard, Sound& sound, std::int64_t first,
                     std::int64_t count) {
  // Neither the clipboard nor the sound gets silence for samples that
  // cannot be read.
  if (!sound.LoadForEdit(token, first, Sound::kToTheEnd)) return false;
  ProgressTask task;
  task.SetText(L"Cut segment");
  ProgressTask* previous = sound.currentProgress;
  sound.currentProgress = &task;
  bool copied = false;
  {
    ProgressShare copying(&task, 0.0, 0.5);
    copied = clipboard.CopySoundRange(token, sound, first, count, 0, &task);
  }
  if (!copied) {
    sound.currentProgress = previous;
    return false;
  }
  std::unique_ptr<SampleCutSegmentAction> action;
  {
    ProgressShare saving(&task, 0.5, 1.0);
    action = std::make_unique<SampleCutSegmentAction>(token, sound, first, count);
  }
  const bool performed = sound.PerformAction(token, std::move(action));
  sound.currentProgress = previous;
  return performed;
}
