#include "gui/knobs/knob_image_cache.h"

#include <algorithm>

KnobImageCache::KnobImageCache(Renderer renderer) : renderer_(renderer) {}

bool KnobImageCache::Contains(const KnobImageKey& key) const {
  return std::any_of(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.key == key; });
}

Bitmap& KnobImageCache::Get(const KnobImageKey& key, const ColorSetup& colors) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!(it->key == key)) continue;
    entries_.splice(entries_.end(), entries_, it);
    return entries_.back().bitmap;
  }
  if (static_cast<int>(entries_.size()) >= kCapacity)
    entries_.splice(entries_.end(), entries_, entries_.begin());
  else
    entries_.emplace_back();
  Entry& entry = entries_.back();
  entry.key = key;
  if (renderer_ != nullptr) renderer_(entry.bitmap, key, colors);
  return entry.bitmap;
}

namespace {
KnobImageCache* publishedKnobCache = nullptr;
}  // namespace

KnobImageCache& ProgramKnobCache() {
  static KnobImageCache own(RenderKnobImage);
  return publishedKnobCache != nullptr ? *publishedKnobCache : own;
}

void PublishKnobCache(KnobImageCache* cache) noexcept { publishedKnobCache = cache; }

void ApplyKnobMask(Bitmap& target, Bitmap& mask) {
  mask.EnsureRealized();
  if (target.bitsPerPixel != 32) return;
  std::uint8_t* const* rows = target.GetRows();
  if (rows == nullptr) return;
  std::uint8_t* const* maskRows = mask.bitsPerPixel == 32 ? mask.GetRows() : nullptr;
  const int w = maskRows != nullptr ? std::min(target.width, mask.width) : 0;
  const int h = maskRows != nullptr ? std::min(target.height, mask.height) : 0;
  for (int y = 0; y < target.height; ++y) {
    for (int x = 0; x < target.width; ++x) {
      std::uint8_t* p = rows[y] + 4 * x;
      const int alpha = x < w && y < h ? maskRows[y][4 * x + 3] : 0;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] * alpha / 255);
      p[3] = static_cast<std::uint8_t>(alpha);
    }
  }
}
