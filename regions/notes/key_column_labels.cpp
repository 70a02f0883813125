/*
 * Picks the text for a piano key or drum row and gives a key's highlight areas, first in picture
 * pixels and then scaled to the drawn octave. A name in the note map wins in both texts; they
 * differ in what follows when it is missing.
 */
#include "regions/notes/key_column_labels.h"

#include <array>

#include "model/tracks/drum_note_names.h"
#include "model/tracks/note_map.h"

namespace {

struct KeyAreas {
  std::array<Rect, 2> areas;
  std::size_t count;
};

// Indexed by semitone from C; y runs downward, so C has the largest y and B the smallest.
constexpr KeyAreas kKeyAreas[12] = {
    {{{{0, 344, 207, 28}, {207, 321, 111, 51}}}, 2}, {{{{0, 314, 204, 27}, {}}}, 1},
    {{{{0, 276, 207, 35}, {207, 268, 111, 51}}}, 2}, {{{{0, 246, 204, 27}, {}}}, 1},
    {{{{0, 215, 207, 28}, {207, 215, 111, 51}}}, 2}, {{{{0, 184, 207, 28}, {207, 161, 111, 51}}}, 2},
    {{{{0, 154, 204, 27}, {}}}, 1},                  {{{{0, 123, 207, 28}, {207, 108, 111, 51}}}, 2},
    {{{{0, 93, 204, 27}, {}}}, 1},                   {{{{0, 62, 207, 28}, {207, 55, 111, 51}}}, 2},
    {{{{0, 32, 204, 27}, {}}}, 1},                   {{{{0, 2, 207, 27}, {207, 2, 111, 51}}}, 2},
};

const std::wstring* NameOf(const NoteMapEntry* entry) {
  return entry != nullptr && !entry->name.empty() ? &entry->name : nullptr;
}

}  // namespace

std::wstring PianoKeyLabel(const NoteMapEntry* entry, bool deviceNamesPresent, const std::wstring& deviceName, int note) {
  if (const std::wstring* name = NameOf(entry)) return *name;
  // Note 60 gives 60 / 12 - 2 = 3, so "C3"; note 0 gives "C-2".
  if (!deviceNamesPresent) return note % 12 == 0 ? L"C" + std::to_wstring(note / 12 - 2) : std::wstring();
  return deviceName;
}

std::wstring DrumRowName(const NoteMapEntry* entry, bool deviceNamesPresent, const std::wstring& deviceName, int note) {
  if (const std::wstring* name = NameOf(entry)) return *name;
  if (deviceNamesPresent) return deviceName;
  return std::wstring(BuiltInNoteName(note));
}

std::span<const Rect> PianoKeyAreas(int semitone) noexcept {
  // The second modulo brings a negative semitone into range, -1 becoming 11.
  const KeyAreas& key = kKeyAreas[static_cast<std::size_t>(((semitone % 12) + 12) % 12)];
  return {key.areas.data(), key.count};
}

Rect ScaleKeyArea(const Rect& area, Point origin, int width, int height) noexcept {
  const auto x = [&](int v) { return origin.x + v * width / kOctaveImageWidth; };
  const auto y = [&](int v) { return origin.y + v * height / kOctaveImageHeight; };
  // Scaling the edges and not the widths makes the two areas of a white key meet at x 207 without
  // a rounding gap.
  return {x(area.x), y(area.y), x(area.Right()) - x(area.x), y(area.Bottom()) - y(area.y)};
}
