#pragma once
// The notification points of the object model. Until the core signal
// service is merged, a signal records that (and when, in a process-wide
// order) it was emitted; views cannot connect yet.

#include <cstdint>

class ModelSignal {
 public:
  void Emit() noexcept;

  std::uint32_t EmitCount() const noexcept { return emitCount_; }
  // Process-wide order of the last emission (0 = never emitted).
  std::uint64_t LastEmission() const noexcept { return lastEmission_; }

 private:
  std::uint32_t emitCount_ = 0;
  std::uint64_t lastEmission_ = 0;
};
