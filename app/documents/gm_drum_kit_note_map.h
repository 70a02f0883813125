#pragma once
// The General MIDI drum names (notes 27 to 87) and the default note map
// "GM Drum Kit.ini" built from them.

#include <string>
#include <string_view>

inline constexpr int kFirstGmDrumNote = 27;
inline constexpr int kLastGmDrumNote = 87;

// The drum name of a note, empty outside 27..87.
std::string_view GmDrumName(int note);
// The note map file: drum map mode on, notes 27..87 enabled with their drum
// names and no colour, every other note disabled; lines end with CR LF.
std::string GmDrumKitNoteMapText();
