#pragma once
// The tempo map of a tick-based arrangement: three ascending lists of
// segments (time signatures, tempos, scales) derived from its Tempo events.
// Each list starts at 0 and, after the first rebuild, is never empty.

#include <cstdint>
#include <vector>

class Sequence;

struct SignatureEntry {
  std::int64_t start = 0;   // ticks, always on a bar line
  std::int32_t barIndex = 0;
  std::uint8_t numerator = 4;
  std::uint8_t denominator = 4;
  std::uint32_t barLength = 65536;  // numerator * 65536 / denominator
  bool operator==(const SignatureEntry&) const noexcept = default;
};

struct TempoEntry {
  std::int64_t start = 0;      // ticks
  std::int64_t startTime = 0;  // microseconds from position 0
  double tempo = 120.0;        // quarter notes per minute
  double ticksPerMicrosecond = 0.032768;
  bool operator==(const TempoEntry&) const noexcept = default;
};

struct ScaleEntry {
  std::int64_t start = 0;
  std::uint8_t root = 0;
  std::uint16_t scale = 0;
  bool operator==(const ScaleEntry&) const noexcept = default;
};

// Quarter notes per minute as ticks per microsecond.
constexpr double TicksPerMicrosecondOf(double tempo) noexcept { return tempo * 16384.0 / 60000000.0; }

class TempoMap {
 public:
  const std::vector<SignatureEntry>& Signatures() const noexcept { return signatures_; }
  const std::vector<TempoEntry>& Tempos() const noexcept { return tempos_; }
  const std::vector<ScaleEntry>& Scales() const noexcept { return scales_; }
  // (n + 1) | 1 whenever a list changed.
  std::uint32_t Counter() const noexcept { return counter_; }

  // The last entry whose start is at or before the position; none when the
  // list is empty or the position lies before the first entry.
  const SignatureEntry* FindSignature(std::int64_t position) const noexcept;
  const TempoEntry* FindTempo(std::int64_t position) const noexcept;
  // The last tempo entry whose start time is at or before the time.
  const TempoEntry* FindTempoAtTime(std::int64_t microseconds) const noexcept;

  std::int64_t ToMicroseconds(std::int64_t position) const noexcept;
  std::int64_t FromMicroseconds(std::int64_t microseconds) const noexcept;

  // Result of a rebuild: which lists changed.
  struct Changes {
    bool signatures = false;
    bool tempos = false;
    bool scales = false;
    bool Any() const noexcept { return signatures || tempos || scales; }
  };
  // Rebuilds the three lists from the Tempo events of the scope's object,
  // taken in list order, and bumps the counter when a list changed.
  Changes Rebuild(const Sequence& object);
  void Clear() noexcept;

 private:
  std::vector<SignatureEntry> signatures_;
  std::vector<TempoEntry> tempos_;
  std::vector<ScaleEntry> scales_;
  std::uint32_t counter_ = 1;
};
