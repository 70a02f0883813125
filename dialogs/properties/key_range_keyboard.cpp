/*
 * Converts between MIDI notes, white key places and pixels. KeyAt and KeyCentre both work from the
 * white key place, as the layout steps by white keys, and TrackKeyRange uses them to move one end
 * of a range while keeping low at or below high.
 */
#include "dialogs/properties/key_range_keyboard.h"

#include <algorithm>

namespace {

// C, D, E, F, G, A, B within an octave.
constexpr std::array<int, 7> kWhiteOffsets{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<bool, 12> kWhite{true, false, true, false, true, true, false, true, false, true, false, true};

}  // namespace

// The second modulo keeps the index in 0 to 11 for negative notes too: -1 gives 11.
bool IsWhiteNote(int note) { return kWhite[static_cast<std::size_t>(((note % 12) + 12) % 12)]; }

int WhiteIndexOf(int note) {
  const int octave = note / 12;
  const int offset = note % 12;
  // Stops at the last white key not above the offset: note 61 has offset 1, so index 0 and place
  // 35.
  int index = 0;
  while (index + 1 < 7 && kWhiteOffsets[static_cast<std::size_t>(index + 1)] <= offset) ++index;
  return octave * 7 + index;
}

int NoteOfWhiteKey(int whiteIndex) {
  return (whiteIndex / 7) * 12 + kWhiteOffsets[static_cast<std::size_t>(whiteIndex % 7)];
}

void KeyRangeMap(KeyRangeKeyboard& keyboard, int low, int high) {
  for (int note = 0; note < KeyRangeKeyboard::kNotes; ++note)
    keyboard.inRange[static_cast<std::size_t>(note)] = low <= note && note <= high;
}

bool KeyRangeKeyboard::Contains(Point point) const {
  return point.x >= origin.x && point.x < origin.x + kWidth && point.y >= origin.y && point.y < origin.y + kHeight;
}

int KeyRangeKeyboard::KeyAt(Point point) const {
  const int d = std::max(0, point.x - origin.x);
  // The closing line at offset 450 divides to 75 and is held to the last key, 74.
  const int w = std::min(d / kKeyStep, kWhiteKeys - 1);
  const int r = d - kKeyStep * w;
  const int n = NoteOfWhiteKey(w);
  if (point.y > origin.y + kUpperPartEnd) return n;
  if (n == 0 || IsWhiteNote(n - 1)) return n + 1;
  // E, B and the top note have a black key only below; for the others r decides, so on D 3 gives C
  // sharp and 4 gives D sharp.
  if (n == kNotes - 1 || IsWhiteNote(n + 1) || r <= 3) return n - 1;
  return n + 1;
}

int KeyRangeKeyboard::KeyCentre(int note) const {
  const int w = WhiteIndexOf(note);
  return origin.x + kKeyStep * w + (IsWhiteNote(note) ? kKeyStep / 2 : kKeyStep);
}

bool TrackKeyRange(const KeyRangeKeyboard& keyboard, Point point, KeyRange& range) {
  if (!keyboard.Contains(point)) return false;
  const int boundary = (keyboard.KeyCentre(range.low) + keyboard.KeyCentre(range.high)) / 2;
  const int key = keyboard.KeyAt(point);
  if (point.x < boundary) {
    range.low = key;
    range.high = std::max(range.high, key);
  } else {
    range.high = key;
    range.low = std::min(range.low, key);
  }
  return true;
}
