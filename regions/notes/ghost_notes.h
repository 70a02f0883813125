#pragma once
// Ghost notes: the notes of the outer arrangement's other sequence events,
// which the Notes pane shows behind its own and an Alt click switches to.

#include <cstdint>

class Arrangement;
struct Event;
struct SourceEvent;

// Which sequence events give ghost notes: not the edited one, none of
// another drum mode, and with hideMuted none that is muted or on a silent
// track.
struct GhostNoteRules {
  const void* editedSource = nullptr;
  std::int64_t editedStart = 0, editedEnd = 0, editedOffset = 0;
  bool drumMode = false;
  bool hideMuted = false;

  // A sequence event of a tick-based source on a shown track.
  bool Shows(const Event& event) const;
};

// The arrangement's sequence event under the time (arrangement time) that
// has a note of that number sounding there; of several, the one whose note
// starts latest (a later event wins ties). Null when none.
SourceEvent* GhostEventAt(const Arrangement& arrangement, std::int64_t time, int note, const GhostNoteRules& rules);
