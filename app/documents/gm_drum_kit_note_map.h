#pragma once
// The default note map "GM Drum Kit.ini", built from the General MIDI
// drum names.

#include <string>
// The note map file: drum map mode on, notes 27..87 enabled with their drum
// names and no colour, every other note disabled; lines end with CR LF, and
// a blank line parts the sections, as the note map writer has them.
std::string GmDrumKitNoteMapText();
