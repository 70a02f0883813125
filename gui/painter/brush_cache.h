#pragma once
// The solid brushes a painter has made, by colour, oldest first. When all 64
// places are taken, a new colour replaces the newest entry, so the 63 older
// ones stay.

#include <array>
#include <cstdint>

class BrushCache {
 public:
  static constexpr int kCapacity = 64;

  // The brush of the colour, searched from the newest entry back; null when
  // none was made.
  void* Find(std::uint32_t color) const;
  // Stores a brush just made; returns the brush it displaced (for deletion),
  // or null.
  void* Add(std::uint32_t color, void* brush);
  // Empties the cache, calling release for every brush.
  void Clear(void (*release)(void* brush));

  int Count() const { return count_; }
  std::uint32_t ColorAt(int index) const { return entries_[static_cast<std::size_t>(index)].color; }

 private:
  struct Entry {
    std::uint32_t color = 0;
    void* brush = nullptr;
  };
  std::array<Entry, kCapacity> entries_{};
  int count_ = 0;
};
