#pragma once
// What the Note Map dialog edits: a copy of a track's drum map mode and
// note map in the form of a note map file (per note enabled, colour and
// name), the steps OK makes of its differences, and the name each row of
// the dialog shows.

#include <array>
#include <string>

#include "core/project_lock.h"

#include "model/tracks/note_map_file_form.h"

class Sequence;
class Track;

using NoteNames = std::array<std::wstring, 128>;

// Every note enabled without colour or name when the track has no note map.
NoteMapFileContent NoteMapCopyOf(const Track& track);

// Performs on the history owner what differs between the copy and the
// track: the enabled notes and the entries as one "Customize note map"
// step, which holds the mode switch too when the mode differs, else the
// mode switch alone. Notes no longer shown lose their solo and mute with
// it (the note map keeps those sets within the shown notes). False,
// nothing performed, when nothing differs.
bool PerformNoteMapChanges(LockToken& token, Track& track, Sequence& owner, const NoteMapFileContent& copy);

// The name a row shows: the note's own; else its default name when the
// opener gave default names; else, without them and in drum map mode, the
// drum name of notes 27..87. All but the note's own name are shown dimmed.
struct NoteRowName {
  std::wstring text;
  bool dimmed = false;
};
NoteRowName NoteRowNameOf(const NoteMapFileContent& copy, int note, const NoteNames* defaultNames);
