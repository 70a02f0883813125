#pragma once
// The form of a note map file's [NoteMap] entries: per note whether it is
// enabled, its colour and its name, written as "enabled,COLOUR,name" under
// the keys Note127 ... Note000, and read back so that names may hold
// commas. The General MIDI drum kit is the map the library starts with.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::uint32_t kNoNoteColor = 0xFFFFFFFFu;

struct NoteMapFileEntry {
  bool enabled = true;
  std::uint32_t color = kNoNoteColor;  // else 0x00BBGGRR
  std::wstring name;
  friend bool operator==(const NoteMapFileEntry&, const NoteMapFileEntry&) = default;
};

struct NoteMapFileContent {
  bool drumMapMode = false;
  std::array<NoteMapFileEntry, 128> notes;
  friend bool operator==(const NoteMapFileContent&, const NoteMapFileContent&) = default;
};

// "Note127", "Note005".
std::string NoteMapKey(int note);
// "1,00FF0000,Kick" for a note with a colour or a name, "0" for another
// disabled note, nothing for another enabled note.
std::optional<std::string> NoteMapValue(const NoteMapFileEntry& entry);
// The value as "%d,%08X," scans it, the name after the first comma at or
// after the fourth character (up to a NUL byte or a line break); what holds
// no number is an enabled note without colour and name.
NoteMapFileEntry ParseNoteMapValue(std::string_view value);

// Drum map mode on, notes 27..87 enabled with their drum names, the others
// disabled.
NoteMapFileContent GmDrumKitNoteMap();
