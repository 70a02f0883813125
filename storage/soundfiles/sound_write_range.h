#pragma once
// What a writer writes of a sound: one set of channels and one frame range
// that the header, the size estimate and the sample data all use.

#include <cstdint>
#include <vector>

class Sound;
class SoundChannel;
struct MarkerEvent;

struct SoundWriteRange {
  std::vector<SoundChannel*> channels;
  std::int64_t from = 0;
  std::int64_t frames = 0;
  // Markers from `from` up to (not including) this position are written.
  std::int64_t markerEnd = 0;
  bool wholeSound = false;
  std::uint64_t DataBytes(std::int32_t bytesPerSample) const noexcept {
    return std::uint64_t(bytesPerSample) * std::uint64_t(frames) * channels.size();
  }
};

// The whole sound, or for `selectionOnly` its selected channels (all of
// them when none is selected) over the selected frames (the whole length
// when the selection is empty).
SoundWriteRange ChooseWriteRange(const Sound& sound, bool selectionOnly);

// The markers of the range in position order.
std::vector<const MarkerEvent*> MarkersInRange(const Sound& sound, const SoundWriteRange& range);
