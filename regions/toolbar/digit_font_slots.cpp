/*
 * Shares digit fonts by counting the users of each slot, with DigitFontUse holding at most one
 * slot or a private font. A released slot keeps its font, so it can serve the same key again
 * without rebuilding.
 */
#include "regions/toolbar/digit_font_slots.h"

int DigitFontSlots::Acquire(const DigitFontKey& key) {
  for (int i = 0; i < kSlotCount; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (slot.built && slot.users > 0 && slot.key == key) {
      ++slot.users;
      return i;
    }
  }
  for (int i = 0; i < kSlotCount; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (slot.users > 0) continue;
    // A free slot already built for the key is taken as it is; otherwise its font object is
    // restyled, or created on first use.
    if (!slot.built || !(slot.key == key)) {
      if (slot.font == nullptr) slot.font = std::make_unique<SkinDigitFont>();
      slot.font->SetStyle(key.height, key.ink, key.background);
      slot.key = key;
      slot.built = true;
    }
    slot.users = 1;
    return i;
  }
  return -1;
}

void DigitFontSlots::Release(int slot) {
  if (slot < 0 || slot >= kSlotCount) return;
  int& users = slots_[static_cast<std::size_t>(slot)].users;
  if (users > 0) --users;
}

SkinDigitFont& DigitFontSlots::Font(int slot) { return *slots_[static_cast<std::size_t>(slot)].font; }

DigitFontSlots& SharedDigitFonts() {
  static DigitFontSlots slots;
  return slots;
}

SkinDigitFont& DigitFontUse::Use(const DigitFontKey& key) {
  if (HasFont() && key == key_) return slot_ >= 0 ? SharedDigitFonts().Font(slot_) : *own_;
  // The old slot is given back first, so that it can itself be restyled for the new key.
  Drop();
  key_ = key;
  slot_ = SharedDigitFonts().Acquire(key);
  if (slot_ >= 0) return SharedDigitFonts().Font(slot_);
  own_ = std::make_unique<SkinDigitFont>();
  own_->SetStyle(key.height, key.ink, key.background);
  return *own_;
}

void DigitFontUse::Drop() {
  // Release ignores the -1 of a readout without a slot.
  SharedDigitFonts().Release(slot_);
  slot_ = -1;
  own_.reset();
}
