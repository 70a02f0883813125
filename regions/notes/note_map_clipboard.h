#pragma once
// The process-wide note-map clipboard of the Notes panes: a track's drum
// map mode, its note map's enabled, solo and mute sets and its 128
// entries, kept until the program ends. Pasting makes one undo step that
// also switches the drum map mode when the copied one differs.

#include <array>

#include "core/project_lock.h"
#include "model/tracks/note_map.h"

class Sequence;
class Track;

struct NoteMapClipboard {
  bool present = false;
  bool drumMode = false;
  NoteSet enabled = NoteSet::All();
  NoteSet solo;
  NoteSet muted;
  std::array<NoteMapEntry, 128> entries;

  // A track without a note map copies every note enabled, none soloed or
  // muted, and no entries.
  void CopyFrom(const Track& track);
  // Performs "Paste Note Map" on the track through the owner's history;
  // false while the clipboard is empty.
  bool PasteOnto(LockToken& token, Sequence& owner, Track& track) const;
};

NoteMapClipboard& ProcessNoteMapClipboard();
