// Auditioning a note from a timeline pane: the note sounds on the editor's
// outer track (else the focus track) for its length in real time, at most
// a whole note of a tick-based owner or two seconds of a sample-based one.
#include <algorithm>

#include "editor/view/editor_view.h"
#include "editor/view/timeline_region.h"
#include "editor/view/timeline_services.h"
#include "model/arrangement/arrangement.h"
#include "model/sequences/sequence.h"

namespace {

constexpr std::int64_t kWholeNote = 65536;
constexpr std::int64_t kLongestSampleAuditionSeconds = 2;
// Microseconds of a tick at 120 quarter notes a minute, for owners
// without a tempo map.
constexpr double kTicksPerMicrosecondAt120 = 120.0 * 16384.0 / 60000000.0;

}  // namespace

void TimelineRegion::AuditionNote(LockToken& token, std::int64_t start, std::int64_t end, int note, int velocity,
                                  int release) {
  lastAuditionedNote_ = note;
  EditorView* view = View();
  const auto& audition = GetTimelineServices().auditionNote;
  Sequence* owner = RangeOwner(token);
  if (view == nullptr || !audition || owner == nullptr || note < 0 || note > 127) return;
  const Track* track = view->GetOuterEventTrack();
  if (track == nullptr) track = view->GetFocusTrack(token);
  if (track == nullptr) return;
  const std::int64_t from = view->ToViewTime(token, start);
  std::int64_t to = std::max(from, view->ToViewTime(token, end));
  std::int64_t micros = 0;
  if (owner->IsTickBased()) {
    to = std::min(to, from + kWholeNote);
    if (owner->GetType() == ObjectType::Arrangement) {
      const TempoMap& tempo = static_cast<const Arrangement*>(owner)->GetTempoMap();
      micros = tempo.ToMicroseconds(to) - tempo.ToMicroseconds(from);
    } else {
      micros = static_cast<std::int64_t>(static_cast<double>(to - from) / kTicksPerMicrosecondAt120);
    }
  } else {
    const std::int64_t rate = std::max<std::int32_t>(1, owner->GetSampleRate());
    to = std::min(to, from + kLongestSampleAuditionSeconds * rate);
    micros = (to - from) * 1000000 / rate;
  }
  audition(track, static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(std::clamp(velocity, 1, 127)),
           static_cast<std::uint8_t>(std::clamp(release, 0, 127)), micros);
  auditionSounding_ = true;
}

void TimelineRegion::StopAudition(std::int64_t delayUs) {
  if (!auditionSounding_) return;
  auditionSounding_ = false;
  if (const auto& release = GetTimelineServices().auditionRelease) release(delayUs);
}
