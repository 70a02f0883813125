#pragma once
// The skin digit fonts the play-cursor readouts share: four slots, each
// built for one key (glyph height, ink and background) and counting its
// users. A readout whose key finds neither its own slot nor a free one
// builds a font of its own.

#include <array>
#include <cstdint>
#include <memory>

#include "gui/bitmap/bitmap.h"
#include "gui/skin/skin_digit_font.h"

struct DigitFontKey {
  std::int32_t height = 0;
  ColorValue ink = 0;
  ColorValue background = 0;
  bool operator==(const DigitFontKey&) const noexcept = default;
};

class DigitFontSlots {
 public:
  static constexpr int kSlotCount = 4;

  // The slot built for the key, or the first free one built for it now, its
  // use count raised; -1 when all four are used with other keys.
  int Acquire(const DigitFontKey& key);
  void Release(int slot);
  SkinDigitFont& Font(int slot);
  int UseCount(int slot) const { return slots_[static_cast<std::size_t>(slot)].users; }

 private:
  struct Slot {
    DigitFontKey key;
    int users = 0;
    bool built = false;
    std::unique_ptr<SkinDigitFont> font;
  };
  std::array<Slot, kSlotCount> slots_;
};

DigitFontSlots& SharedDigitFonts();

// A readout's digit font: a shared slot while one serves its key, else a
// private font.
class DigitFontUse {
 public:
  DigitFontUse() = default;
  DigitFontUse(const DigitFontUse&) = delete;
  DigitFontUse& operator=(const DigitFontUse&) = delete;
  ~DigitFontUse() { Drop(); }

  // Keeps the font when the key is unchanged.
  SkinDigitFont& Use(const DigitFontKey& key);
  bool IsShared() const noexcept { return slot_ >= 0; }
  bool HasFont() const noexcept { return slot_ >= 0 || own_ != nullptr; }

 private:
  void Drop();

  DigitFontKey key_;
  int slot_ = -1;
  std::unique_ptr<SkinDigitFont> own_;
};
