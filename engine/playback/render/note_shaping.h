#pragma once
// What a track's effect chain does to a played note before it goes out:
// transposition, random timing (louder notes vary less, short notes of a
// tick-based object proportionally less) and random velocity.

#include <cstdint>
#include <random>

struct NoteShapeInput {
  std::int32_t note = 60;
  std::uint8_t velocity = 100;
  std::uint8_t releaseVelocity = 64;
  std::int32_t transpose = 0;
  std::int32_t randomTimingMs = 0;       // the chain's average; 0 = off
  std::int32_t randomVelocityPercent = 0;  // the chain's average; 0 = off
  bool tickBased = false;
  std::int64_t length = 0;  // in the object's units
};

struct ShapedNote {
  bool play = false;  // false: transposed out of 0..127
  std::uint8_t note = 0;
  std::uint8_t velocity = 0;
  std::uint8_t releaseVelocity = 0;
  std::int64_t offset = 0;  // microseconds added to the note's time
};

// The widest timing offset range h (the draw is from [0, h]) for the input.
std::int64_t RandomTimingRange(const NoteShapeInput& input) noexcept;

// `timingCarry` is the player's: each offset is averaged with the last.
ShapedNote ShapeNote(const NoteShapeInput& input, std::mt19937& random, std::int64_t& timingCarry);
