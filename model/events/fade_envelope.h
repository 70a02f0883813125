#pragma once
// The gain envelope of a sound event's fades, as four curve points: silence
// at the event's start, up to a level at the fade-in's end, held to the
// fade-out's start, down to silence at the event's end. A fade with shape
// percentages (either of its two not 0) is a curve whose two handles, level
// along the time axis, are the fade's length times each percentage / 100;
// a fade without is a line. The engine plays the envelope in the sound's
// frames at unity; the Tracks pane draws it in the arrangement's time at
// the event's gain.

#include <cstdint>

struct PointEvent;
struct SoundEvent;

struct FadeEnvelopeTimes {
  std::int64_t start = 0;
  std::int64_t fadeInEnd = 0;
  std::int64_t fadeOutStart = 0;
  std::int64_t end = 0;
};

// The times in the event's source frames: a negative fade counts as none,
// a fade-out never starts before the fade-in ends, and the end never lies
// before the fade-out's start.
FadeEnvelopeTimes SourceFadeTimes(const SoundEvent& event) noexcept;

// Whether a fade's two shape percentages make it a curve.
bool IsShapedFade(const std::uint8_t (&curve)[2]) noexcept;

// Places the four points at the times (in any one time unit), the middle
// two at level, with the event's fade shapes; their other flags are kept.
void PlaceFadeEnvelope(PointEvent (&points)[4], const FadeEnvelopeTimes& times, std::uint32_t level,
                       const SoundEvent& event) noexcept;
