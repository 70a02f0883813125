// Copying a time range of a sequence's events: events reaching into the
// range are cut at its edges.
#include <algorithm>

#include "model/copying/object_clipboard.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "model/timeline/position_conversion.h"

namespace {

bool Overlaps(const Event& e, std::int64_t start, std::int64_t end) {
  if (e.position >= end) return false;
  return e.position >= start || (e.IsRanged() && e.End() > start);
}

// Cuts a copy of `original` to [start, end). A Sound event whose length
// follows its sound loses that when it is cut at the end (the length would
// grow back past the cut); one cut only at the start keeps following and
// its sample length shrinks by what was cut off.
void ClipToRange(LockToken& token, const Sequence& sequence, const Event& original, Event& copy, std::int64_t start,
                 std::int64_t end) {
  if (!copy.IsRanged()) return;
  if (copy.IsSound() && original.End() > end) copy.flags &= static_cast<std::uint8_t>(~event_flags::kFollowsSound);
  if (copy.position < start) {
    if (copy.IsSource()) {
      auto& source = static_cast<SourceEvent&>(copy);
      const std::int64_t oldOffset = source.sourceOffset;
      source.sourceOffset = SourcePositionOfEvent(token, sequence, start, static_cast<const SourceEvent&>(original));
      if (copy.IsSound() && (copy.flags & event_flags::kFollowsSound) != 0)
        static_cast<SoundEvent&>(copy).sampleLength += oldOffset - source.sourceOffset;
    }
    copy.length = std::min(end, copy.End()) - start;
    copy.position = start;
  }
  if (copy.End() > end) copy.length = end - copy.position;
}

}  // namespace

bool ObjectClipboard::CopySoundRange(LockToken& token, Sequence& sequence, std::int64_t start, std::int64_t length,
                                     std::int32_t anchor, ProgressTask* progress) {
  if (length <= 0) return true;
  Clear(token);
  SetSource(&sequence);
  rangeCopy_ = true;
  start_ = start;
  length_ = length;
  anchor_ = anchor;
  const std::int64_t end = start + length;
  for (const Event* e = sequence.FirstEvent(); e != nullptr && e->position < end; e = sequence.NextEvent(e)) {
    if (!Overlaps(*e, start, end)) continue;
    Event* copy = Event::Clone(e);
    if (copy == nullptr) continue;
    ClipToRange(token, sequence, *e, *copy, start, end);
    if (copy->Kind() == EventKind::Marker) ++markerCount_;
    Append(copy, *e);
  }
  if (CopySoundChannels(token, sequence, progress)) return true;
  // Samples that could not be read are never pasted as silence.
  Clear(token);
  static_cast<Sound&>(sequence).MarkFileMissing();
  return false;
}

bool ObjectClipboard::CopySoundChannels(LockToken& token, Sequence& sequence, ProgressTask* progress) {
  if (sequence.GetType() != ObjectType::Sound) return true;
  bool complete = true;
  soundData_ =
      CopyChannels(token, static_cast<const Sound&>(sequence).Channels(), start_, length_, progress, &complete);
  return complete;
}

void ObjectClipboard::ReleaseSoundData(LockToken& token) {
  for (SoundChannel* channel : soundData_) {
    channel->ReleaseBlocks(token);
    delete channel;
  }
  soundData_.clear();
}
