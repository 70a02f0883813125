#include "model/model_signal.h"

#include <atomic>

namespace {
std::atomic<std::uint64_t> emissionOrder{0};
}

void ModelSignal::Emit() noexcept {
  ++emitCount_;
  lastEmission_ = emissionOrder.fetch_add(1, std::memory_order_relaxed) + 1;
}
