#pragma once
// What the Notes pane's key column shows of a note: the piano key's label,
// the drum row's name, and the areas of a piano key in the octave picture
// (321 x 374 pixels, B on top, the black keys on the left) that light up
// under the pointer.

#include <span>
#include <string>

#include "gui/geometry/rect.h"

struct NoteMapEntry;

inline constexpr int kOctaveImageWidth = 321;
inline constexpr int kOctaveImageHeight = 374;

// A piano key's label: the note map's name, else with no instrument names
// the octave's name on a C ("C3"), else the instrument's name; empty for
// none.
std::wstring PianoKeyLabel(const NoteMapEntry* entry, bool deviceNamesPresent, const std::wstring& deviceName, int note);
// A drum row's name: the note map's, else the instrument's when it names
// any key (even empty), else the built-in name.
std::wstring DrumRowName(const NoteMapEntry* entry, bool deviceNamesPresent, const std::wstring& deviceName, int note);

// The key's areas in the octave picture: one for a black key, two for a
// white one (beside the black keys, and its full width below them).
std::span<const Rect> PianoKeyAreas(int semitone) noexcept;
// An area of the picture on an octave drawn width x height from (x, y).
Rect ScaleKeyArea(const Rect& area, Point origin, int width, int height) noexcept;
