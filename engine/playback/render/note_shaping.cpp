/*
 * RandomTimingRange sets the width of the timing draw and ShapeNote makes the draws. Results
 * depend on the order of the notes, because the generator and the carry live with the caller.
 */
#include "engine/playback/render/note_shaping.h"

#include <algorithm>

namespace {

constexpr std::int64_t kQuarterNoteTicks = 16384;

std::int64_t Draw(std::mt19937& random, std::int64_t low, std::int64_t high) {
  return std::uniform_int_distribution<std::int64_t>(low, high)(random);
}

}  // namespace

// In microseconds: 10 ms gives 10000 up to velocity 64 and 5000 at 127 (10000 * 63 / 126 taken
// off). A negative length counts as 0, so it cannot turn the range negative.
std::int64_t RandomTimingRange(const NoteShapeInput& input) noexcept {
  std::int64_t h = std::int64_t(input.randomTimingMs) * 1000;
  if (input.tickBased && input.length < kQuarterNoteTicks) h = std::max<std::int64_t>(input.length, 0) * h / kQuarterNoteTicks;
  return h - h * (std::max<std::int64_t>(input.velocity, 64) - 64) / 126;
}

ShapedNote ShapeNote(const NoteShapeInput& input, std::mt19937& random, std::int64_t& timingCarry) {
  ShapedNote out;
  const std::int32_t note = input.note + input.transpose;
  if (note < 0 || note > 127) return out;
  out.play = true;
  out.note = std::uint8_t(note);
  if (input.randomTimingMs > 0) {
    const std::int64_t h = RandomTimingRange(input);
    const std::int64_t r = Draw(random, 0, h);
    // Centred on zero, then halved with the carry: h 10000, r 9000 and carry 1000 give 2500.
    out.offset = (r + timingCarry - h / 2) / 2;
    timingCarry = out.offset;
  } else {
    timingCarry = 0;
  }
  out.velocity = input.velocity;
  out.releaseVelocity = input.releaseVelocity;
  if (input.randomVelocityPercent > 0) {
    const std::int64_t d = input.randomVelocityPercent;
    const std::int64_t r = Draw(random, 0, 127);
    // Kept at 1 or more, since a MIDI note-on with velocity 0 means note-off.
    out.velocity = std::uint8_t(std::clamp<std::int64_t>((d * r + (100 - d) * input.velocity) / 100, 1, 127));
    const std::int64_t r2 = Draw(random, 0, 127);
    out.releaseVelocity = std::uint8_t(std::clamp<std::int64_t>((d * r2 + (100 - d) * input.releaseVelocity) / 100, 0, 127));
  }
  return out;
}
