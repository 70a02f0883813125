#include "model/engine/engine_link.h"

#include <atomic>

namespace {
std::atomic<EngineLink*> instance{nullptr};
}

EngineLink* EngineLink::Instance() noexcept { return instance.load(std::memory_order_acquire); }

void EngineLink::SetInstance(EngineLink* engine) noexcept { instance.store(engine, std::memory_order_release); }
