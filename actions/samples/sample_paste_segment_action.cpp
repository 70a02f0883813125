#include "actions/samples/sample_paste_segment_action.h"

#include <memory>
#include <vector>

#include "actions/samples/progress_share.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/copying/object_clipboard.h"
#include "model/sounds/sound.h"

namespace {

// The clip channel that feeds a saved channel, or none.
SoundChannel* ClipSourceFor(const ObjectClipboard& clip, const SoundChannel& saved, std::size_t soundChannels) {
  const std::vector<SoundChannel*>& data = clip.SoundData();
  if (data.size() == 1 && soundChannels == 1) return data.front();
  for (SoundChannel* channel : data)
    if (channel->Speaker() == saved.Speaker()) return channel;
  return nullptr;
}

// Fills empty saved channels with the clip's samples, or silence.
void FillFromClip(const LockToken& token, const ObjectClipboard& clip,
                  const std::vector<std::unique_ptr<SoundChannel>>& saved, ProgressTask* progress) {
  const std::int64_t length = clip.GetLength();
  for (std::size_t i = 0; i < saved.size(); ++i) {
    SoundChannel& channel = *saved[i];
    SoundChannel* source = ClipSourceFor(clip, channel, saved.size());
    if (source == nullptr) {
      channel.ExtendTo(token, length);
      continue;
    }
    ProgressShare share(progress, i, saved.size());
    channel.CopyRange(token, 0, length, *source, 0, share.Task());
  }
}

}  // namespace

SamplePasteSegmentAction::SamplePasteSegmentAction(LockToken& token, const ObjectClipboard& clip, Sound& sound,
                                                   std::int64_t position, std::int32_t targetTrack)
    : SampleDataAction(token, sound, position, clip.GetLength()), events_(token, clip, sound, position, targetTrack) {
  SetName(GetText(text_id::edit_PasteSegment));
  AddEmptyCopies();
  FillFromClip(token, clip, Saved(), sound.currentProgress);
}

bool SamplePasteSegmentAction::DoRedo(LockToken& token, Sequence& owner) {
  events_.DoRedo(token, owner);
  events_.SetDone(true);
  SwapIn(token, AsSound(owner), false);
  return true;
}

bool SamplePasteSegmentAction::DoUndo(LockToken& token, Sequence& owner) {
  events_.DoUndo(token, owner);
  events_.SetDone(false);
  SwapIn(token, AsSound(owner), true);
  return true;
}

SampleInsertSegmentAction::SampleInsertSegmentAction(LockToken& token, const ObjectClipboard& clip, Sound& sound,
                                                     std::int64_t position, std::int32_t targetTrack)
    : SampleDataAction(token, sound, position, clip.GetLength()), events_(token, clip, sound, position, targetTrack) {
  SetName(GetText(text_id::edit_InsertSegment));
  AddEmptyCopies();
  FillFromClip(token, clip, Saved(), sound.currentProgress);
}

bool SampleInsertSegmentAction::DoRedo(LockToken& token, Sequence& owner) {
  events_.DoRedo(token, owner);
  events_.SetDone(true);
  InsertSaved(token, AsSound(owner));
  return true;
}

bool SampleInsertSegmentAction::DoUndo(LockToken& token, Sequence& owner) {
  events_.DoUndo(token, owner);
  events_.SetDone(false);
  RemoveRange(token, AsSound(owner));
  return true;
}
