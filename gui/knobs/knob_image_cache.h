#pragma once
// The process-wide list of rendered knob bitmaps, least recently used
// first, at most kCapacity of them: a knob is rendered once per distinct
// radius, colour, steps, origin and value and then blitted. GUI thread
// only, without a lock.

#include <cstdint>
#include <list>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_setup.h"

struct KnobImageKey {
  std::int32_t radius = 0;
  ColorValue color = 0;
  std::int32_t steps = 0;
  std::int32_t origin = 0;
  std::int32_t value = 0;
  friend bool operator==(const KnobImageKey&, const KnobImageKey&) = default;
};

class KnobImageCache {
 public:
  static constexpr int kCapacity = 200;
  // Renders the key's knob into the bitmap (made (2 r + 1)-square when its
  // size differs).
  using Renderer = void (*)(Bitmap& bitmap, const KnobImageKey& key, const ColorSetup& colors);

  explicit KnobImageCache(Renderer renderer);

  // The bitmap of the key; a hit moves it to the most recent end, a miss
  // renders it, re-using the least recently used entry once full.
  Bitmap& Get(const KnobImageKey& key, const ColorSetup& colors);
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  // Whether the key is cached, without touching the order.
  bool Contains(const KnobImageKey& key) const;

 private:
  struct Entry {
    KnobImageKey key;
    Bitmap bitmap;
  };
  std::list<Entry> entries_;
  Renderer renderer_;
};

// The program's cache: the one published last, else a cache of the
// toolkit's own with the painter's renderer.
KnobImageCache& ProgramKnobCache();
// Makes cache the program's cache; null returns to the toolkit's own.
void PublishKnobCache(KnobImageCache* cache) noexcept;

class SkinBitmaps;

// The renderer of the program's cache: background colour, the arc as a pie
// in the parameter gradient, the pointer line, the class's face image and
// its mask, from the program's skin. Draws nothing in the host tree beyond
// the colour and the mask.
void RenderKnobImage(Bitmap& bitmap, const KnobImageKey& key, const ColorSetup& colors);
void RenderKnobImageFrom(SkinBitmaps& skin, Bitmap& bitmap, const KnobImageKey& key, const ColorSetup& colors);

// Every pixel of target within both bitmaps takes the mask's alpha, its
// colour multiplied by alpha / 255 (truncated); target pixels outside the
// mask become transparent. Both 32-bit.
void ApplyKnobMask(Bitmap& target, Bitmap& mask);
