#include "gui/painter/brush_cache.h"

void* BrushCache::Find(std::uint32_t color) const {
  for (int i = count_ - 1; i >= 0; --i)
    if (entries_[static_cast<std::size_t>(i)].color == color) return entries_[static_cast<std::size_t>(i)].brush;
  return nullptr;
}

void* BrushCache::Add(std::uint32_t color, void* brush) {
  if (count_ < kCapacity) {
    entries_[static_cast<std::size_t>(count_++)] = {color, brush};
    return nullptr;
  }
  Entry& newest = entries_[kCapacity - 1];
  void* displaced = newest.brush;
  newest = {color, brush};
  return displaced;
}

void BrushCache::Clear(void (*release)(void* brush)) {
  for (int i = 0; i < count_; ++i) release(entries_[static_cast<std::size_t>(i)].brush);
  count_ = 0;
}
