#include "storage/soundfiles/sound_write_range.h"

#include <algorithm>

#include "model/events/event.h"
#include "model/sounds/sound.h"

SoundWriteRange ChooseWriteRange(const Sound& sound, bool selectionOnly) {
  SoundWriteRange range;
  const std::int64_t start = std::clamp<std::int64_t>(sound.GetSelectionStart(), 0, sound.GetLength());
  const std::int64_t end = std::clamp<std::int64_t>(sound.GetSelectionEnd(), 0, sound.GetLength());
  const bool selected = selectionOnly && sound.GetSelectedChannelCount() > 0;
  for (std::int32_t c = 0; c < sound.GetChannelCount(); ++c) {
    SoundChannel* channel = sound.GetChannel(c);
    if (!selected || channel->IsSelected()) range.channels.push_back(channel);
  }
  if (selectionOnly && start != end) {
    range.from = std::min(start, end);
    range.frames = std::max(start, end) - range.from;
    range.markerEnd = std::max(start, end);
  } else {
    range.frames = sound.GetLength();
    range.markerEnd = sound.GetEndPosition() + 1;
  }
  range.wholeSound = range.from == 0 && range.frames == sound.GetLength() &&
                     std::int32_t(range.channels.size()) == sound.GetChannelCount();
  return range;
}

std::vector<const MarkerEvent*> MarkersInRange(const Sound& sound, const SoundWriteRange& range) {
  std::vector<const MarkerEvent*> markers;
  for (const Event* e = sound.FirstEvent(); e != nullptr; e = sound.NextEvent(e)) {
    if (e->Kind() != EventKind::Marker || e->position < range.from || e->position >= range.markerEnd) continue;
    markers.push_back(static_cast<const MarkerEvent*>(e));
  }
  std::stable_sort(markers.begin(), markers.end(),
                   [](const MarkerEvent* a, const MarkerEvent* b) { return a->position < b->position; });
  return markers;
}
