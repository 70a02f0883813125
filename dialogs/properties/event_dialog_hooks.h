#pragma once
// How the panes open the event property dialogs: the program fills these
// at start-up with its Marker and Tempo Event Properties; without one a
// pane opens nothing (and its tests put their own answers here).
//
// The caller holds no project lock: the dialog reads the event under the
// shared lock and, on OK, edits it under the exclusive lock as one undo
// step of the sequence, unless the sequence is gone or its undo history
// moved while the dialog was open.

#include <functional>

class Sequence;
struct MarkerEvent;
struct TempoEvent;

struct EventDialogHooks {
  // Marker Properties on a marker of the sequence ("Edit marker"). With no
  // sequence the marker is a new one: its name is written into it and the
  // caller inserts it afterwards. True after OK.
  std::function<bool(Sequence* sequence, MarkerEvent& marker)> editMarker;
  // Tempo Event Properties on a tempo event of the owner ("Edit tempo").
  // For a new event (isNew) the owner's list does not hold it and the
  // caller keeps it: OK adds a copy of it with the dialog's values as
  // "New tempo event", selected. True after OK.
  std::function<bool(Sequence& owner, TempoEvent& event, bool isNew)> editTempoEvent;
};

EventDialogHooks& TheEventDialogHooks() noexcept;
