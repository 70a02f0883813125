#include "model/events/event_stamps.h"

#include <atomic>

#include "core/change_stamp.h"

namespace {
std::atomic<std::uint32_t> listStamp{0};
std::atomic<std::uint32_t> contentStamp{0};
}  // namespace

std::uint32_t EventListStamp() noexcept { return listStamp.load(std::memory_order_relaxed); }
std::uint32_t EventContentStamp() noexcept { return contentStamp.load(std::memory_order_relaxed); }

void AdvanceEventStamps() noexcept {
  listStamp.store(NextChangeStamp(listStamp.load(std::memory_order_relaxed)), std::memory_order_relaxed);
  contentStamp.store(NextChangeStamp(contentStamp.load(std::memory_order_relaxed)), std::memory_order_relaxed);
}
