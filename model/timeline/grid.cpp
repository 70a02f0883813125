/*
 * Turns grid codes into tick lengths and snaps positions to grid lines. The three public snap
 * functions differ only in the mode they pass to SnapTo, which finds the bar, reduces the position
 * to its offset within that bar and hands it to the straight or the triplet routine. Lines are
 * therefore counted from the start of the bar. GridCodeToLength never looks at the time signature.
 */
#include "model/timeline/grid.h"

#include "model/arrangement/arrangement.h"

namespace {

enum class Snap { Nearest, Ceil, Floor };

// Null for anything but an arrangement; SnapTo then counts in whole notes from position 0.
const SignatureEntry* SignatureAt(const Sequence* object, std::int64_t position) {
  if (object == nullptr || object->GetType() != ObjectType::Arrangement) return nullptr;
  return static_cast<const Arrangement*>(object)->FindSignatureSegment(position);
}

// With position and d at 1000 and a step of 480, r is 40: Nearest and Floor give 960, Ceil gives
// 1440. The fix to a negative r keeps Floor at or below positions before 0.
std::int64_t SnapStraight(std::int64_t position, std::int64_t d, std::int64_t step, Snap mode) {
  std::int64_t r = d % step;
  if (r < 0) r += step;
  switch (mode) {
    case Snap::Nearest: return position - r + (2 * r > step ? step : 0);
    case Snap::Ceil: return r == 0 ? position : position + step - r;
    case Snap::Floor:
    default: return position - r;
  }
}

// Two thirds of c need not be a whole number, so each line is rounded from its exact place and
// errors do not add up: c = 100 gives lines at 0, 67, 133 and 200.
std::int64_t SnapTriplet(std::int64_t position, std::int64_t d, std::int64_t c, Snap mode) {
  const double x = 2.0 * static_cast<double>(c) / 3.0;
  const std::int64_t b = position - d;
  const auto dd = static_cast<double>(d);
  auto line = [&](std::int64_t k) { return static_cast<std::int64_t>(static_cast<double>(k) * x + 0.5 + static_cast<double>(b)); };
  switch (mode) {
    case Snap::Nearest: return line(static_cast<std::int64_t>((dd + x / 2.0) / x));
    case Snap::Ceil: {
      const auto k = static_cast<std::int64_t>((dd + x - 1.0) / x);
      const auto g = static_cast<std::int64_t>(static_cast<double>(k) * x + 0.5);
      // The estimate can land on a line that was rounded down below d. With c = 200 and d = 134, k
      // is 1 and g is 133, so the next line, 267, is taken.
      return d > g ? line(k + 1) : b + g;
    }
    case Snap::Floor:
    default: {
      const auto k = static_cast<std::int64_t>((dd + 1.0) / x);
      const auto g = static_cast<std::int64_t>(static_cast<double>(k) * x + 0.5);
      return d < g ? line(k - 1) : b + g;
    }
  }
}

// Codes come from settings and files: the note part is kept within 0..7.
std::int64_t NoteStep(int code) {
  int shift = code & 0x0F;
  if (shift > grid_code::kMaxNoteShift) shift = grid_code::kMaxNoteShift;
  return kTicksPerWholeNote >> shift;
}

std::int64_t SnapTo(const Sequence* object, std::int64_t position, int code, Snap mode) {
  const SignatureEntry* entry = SignatureAt(object, position);
  // A bar length of 0 or less would break the remainder below, so a whole note replaces it.
  const std::int64_t bar = entry != nullptr && entry->barLength > 0 ? entry->barLength : kTicksPerWholeNote;
  const int variant = code & 0xF0;
  const std::int64_t c = code == grid_code::kBar ? bar : NoteStep(code);
  const std::int64_t d = entry != nullptr ? (position - entry->start) % bar : position % kTicksPerWholeNote;
  // A code with no variant bits, such as 0x03, acts like 0x13.
  if (code == grid_code::kBar || variant <= grid_code::kStraight) return SnapStraight(position, d, c, mode);
  if (variant == grid_code::kTriplet) return SnapTriplet(position, d, c, mode);
  return SnapStraight(position, d, 3 * c / 2, mode);
}

}  // namespace

std::int64_t GridCodeToLength(int code) {
  const std::int64_t step = NoteStep(code);
  const int variant = code & 0xF0;
  if (code == grid_code::kBar || variant <= grid_code::kStraight) return step;
  // Multiplying first loses less: a step of 100 gives 66, cut off rather than rounded as in
  // SnapTriplet.
  if (variant == grid_code::kTriplet) return step * 2 / 3;
  return step * 3 / 2;
}

std::int64_t SnapToGrid(const Sequence* object, std::int64_t position, int code) {
  return SnapTo(object, position, code, Snap::Nearest);
}
std::int64_t SnapToGridCeil(const Sequence* object, std::int64_t position, int code) {
  return SnapTo(object, position, code, Snap::Ceil);
}
std::int64_t SnapToGridFloor(const Sequence* object, std::int64_t position, int code) {
  return SnapTo(object, position, code, Snap::Floor);
}
