#pragma once
// The grid that the timing actions snap to. A sequence edited inside an
// outer object (through a Seq event of an arrangement) snaps in the outer
// object's time base: positions are converted there, snapped and converted
// back with the inverse stretch factor.

#include <cstdint>

#include "core/project_lock.h"

class Sequence;

// How the edited object sits in an outer object: the outer event's start
// and source offset and its stretch factor. No outer object: no nesting.
struct TimingNesting {
  const Sequence* outer = nullptr;
  std::int64_t outerStart = 0;
  std::int64_t sourceOffset = 0;
  double stretch = 1.0;
};

class TimingGrid {
 public:
  TimingGrid(LockToken& token, const Sequence& owner, const TimingNesting& nesting, int code);

  std::int64_t Nearest(std::int64_t position) const;
  std::int64_t Ceil(std::int64_t position) const;
  std::int64_t Floor(std::int64_t position) const;
  // The bar length in force at a position of the owner: the owner's own
  // time signature for an arrangement, the outer object's when nesting, a
  // whole note otherwise.
  std::int64_t BarLengthAt(std::int64_t position) const;
  int Code() const noexcept { return code_; }

 private:
  template <class Snap>
  std::int64_t Through(std::int64_t position, Snap snap) const;
  std::int64_t ToOuter(std::int64_t position) const;
  std::int64_t FromOuter(std::int64_t position) const;

  LockToken& token_;
  const Sequence& owner_;
  TimingNesting nesting_;
  int code_;
};
