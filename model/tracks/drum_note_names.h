#pragma once
// The names a drum list shows for notes that neither a note map nor a
// device names: the General MIDI drum names of notes 27 to 87, and the
// pitch and octave ("C -2", "E 5") of the others.

#include <string>
#include <string_view>

inline constexpr int kFirstGmDrumNote = 27;
inline constexpr int kLastGmDrumNote = 87;

// The drum name of a note, empty outside 27..87.
std::string_view GmDrumName(int note);
// The pitch, a space and the octave ("C -2", "F# 4"); empty outside 0..127.
std::wstring SpacedNoteName(int note);
// The drum name, else the spaced note name.
std::wstring BuiltInNoteName(int note);
