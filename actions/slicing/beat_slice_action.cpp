/*
 * Cuts selected sound events into overlapping slices at the onsets found in their audio. All
 * analysis happens in the constructor: MixChannelsInto fills a buffer with the channel sum,
 * OnsetDetector steps through it frame by frame, and EventSlicer clones the event once per slice.
 * The clones become the parts that ReplaceEventsAction swaps in and out. Slice bounds are counted
 * in source frames; only a slice's position is converted to the arrangement's units.
 */
#include "actions/slicing/beat_slice_action.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "actions/events/event_action_support.h"
#include "actions/slicing/channel_mix_reader.h"
#include "actions/slicing/onset_detector.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/arrangement/arrangement.h"
#include "model/events/sound_event_fade.h"
#include "model/sounds/sound.h"
#include "model/timeline/position_conversion.h"

namespace {

// Cuts one event into slices while its audio streams through the detector.
class EventSlicer {
 public:
  EventSlicer(LockToken& token, Arrangement& arrangement, const SoundEvent& event, const Sound& sound,
              std::int32_t rate, std::int32_t minimumFadeMs, std::vector<Event*>& parts)
      : token_(token), arrangement_(arrangement), event_(event), sound_(sound), parts_(parts) {
    minimumFade_ = std::int64_t(rate) * minimumFadeMs / 1000;
    // A slice lasts at least 20 ms and has room for a minimum fade at both ends: at 48000 frames
    // per second, a 15 ms fade is 720 frames and raises the minimum from 960 to 1440.
    minimumSlice_ = std::max<std::int64_t>(std::int64_t(rate) * 20 / 1000, 2 * minimumFade_);
    sliceStart_ = event.sourceOffset;
    slicePosition_ = event.position;
    // The first cut also waits until the event's own fade-in is over, so that fade stays whole in
    // the first slice.
    earliestCut_ = event.sourceOffset + std::max(minimumSlice_, event.fadeIn);
    fade_ = SoundEventFade::Of(event);
    // Fade-outs at cuts have a zero curve; Run puts the event's own curve back for the last slice.
    fade_.fadeOutCurve[0] = fade_.fadeOutCurve[1] = 0;
  }

  void Run(OnsetDetector& detector, float* buffer) {
    const std::int64_t end = event_.sourceOffset + event_.sampleLength;
    for (std::int64_t first = event_.sourceOffset; first < end; first += BeatSliceAction::kBufferFrames) {
      const auto frames = static_cast<std::int32_t>(std::min<std::int64_t>(BeatSliceAction::kBufferFrames, end - first));
      MixChannelsInto(token_, sound_, first, frames, buffer);
      for (std::int32_t i = 0; i < frames; ++i) {
        const std::int64_t x = first + i;
        // Step has to come first in the condition: the detector must see each frame, also those
        // too early for a cut, or its envelope would have gaps.
        if (detector.Step(buffer[i]) && x >= earliestCut_) Cut(x, detector.RiseCount());
      }
    }
    // The closing slice is made only after at least one cut. With none, parts stays empty and the
    // constructor drops the entry.
    if (sliceStart_ < end && !parts_.empty()) {
      fade_.fadeOutCurve[0] = event_.fadeOutCurve[0];
      fade_.fadeOutCurve[1] = event_.fadeOutCurve[1];
      fade_.fadeOut = event_.fadeOut;
      Append(end);
    }
  }

 private:
  void Cut(std::int64_t x, std::int64_t rises) {
    // A fade never reaches back past the slice it ends, so that the next
    // slice starts inside the event's stretch.
    const std::int64_t fade = std::min(std::max(minimumFade_, rises), x - sliceStart_);
    // Example: a slice starting at 4000 is cut at x = 10000 with a minimum fade of 480 and 700
    // rises. It ends at 10000 with a fade-out of 700, and the next starts at 9300 with a fade-in
    // of 700.
    fade_.fadeOut = fade;
    Append(x);
    fade_.fadeInCurve[0] = fade_.fadeInCurve[1] = 0;
    fade_.fadeIn = fade;
    sliceStart_ = x - fade;
    // Converted from the event's own offset and position each time, not from the previous slice,
    // so rounding does not add up along the row.
    slicePosition_ = (event_.flags & event_flags::kStretched) != 0
                         ? ConvertPositionStretched(token_, sound_, arrangement_, sliceStart_, event_.sourceOffset,
                                                    event_.position, event_.stretch)
                         : ConvertPosition(token_, sound_, arrangement_, sliceStart_, event_.sourceOffset,
                                           event_.position);
    earliestCut_ = sliceStart_ + minimumSlice_;
  }

  void Append(std::int64_t end) {
    SoundEvent* part;
    {
      // The exclusive lock covers just the cloning, not the long run through the audio around it.
      ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
      part = static_cast<SoundEvent*>(Event::Clone(&event_));
    }
    // The slice's extent is given in source frames through sampleLength, which this flag declares
    // to be the length that counts.
    part->flags |= event_flags::kFollowsSound;
    part->position = slicePosition_;
    part->sourceOffset = sliceStart_;
    part->sampleLength = end - sliceStart_;
    fade_.WriteTo(*part);
    parts_.push_back(part);
  }

  LockToken& token_;
  Arrangement& arrangement_;
  const SoundEvent& event_;
  const Sound& sound_;
  std::vector<Event*>& parts_;
  std::int64_t minimumFade_;
  std::int64_t minimumSlice_;
  std::int64_t sliceStart_;
  std::int64_t slicePosition_;
  std::int64_t earliestCut_;
  SoundEventFade fade_;
};

}  // namespace

BeatSliceAction::BeatSliceAction(LockToken& token, Arrangement& arrangement, double sensitivity,
                                 std::int32_t minimumFadeMs) {
  SetName(GetText(text_id::edit_BeatSlice));
  for (Event* e : CollectSelectedEvents(arrangement))
    if (e->IsSound()) entries_.push_back({e, {}});
  if (entries_.empty()) return;
  const std::int32_t rate = arrangement.EffectiveSampleRate();
  std::unique_ptr<float[]> buffer(new float[kBufferFrames]);
  for (Entry& entry : entries_) {
    const auto& event = *static_cast<const SoundEvent*>(entry.replaced);
    const DatabaseObject* source = event.Source();
    // Such an entry keeps no parts and is erased below, so its event stays as it is.
    if (source == nullptr || source->GetType() != ObjectType::Sound) continue;
    const auto& sound = static_cast<const Sound&>(*source);
    // A new detector for each event, so that the envelope of one does not affect the onsets of the
    // next.
    OnsetDetector detector(sensitivity, rate, std::max(1, sound.GetChannelCount()));
    EventSlicer(token, arrangement, event, sound, rate, minimumFadeMs, entry.parts).Run(detector, buffer.get());
  }
  // An event in which no cut was found stays as it is rather than being
  // removed without a replacement.
  std::erase_if(entries_, [](const Entry& entry) { return entry.parts.empty(); });
}
