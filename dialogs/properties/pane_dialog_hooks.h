#pragma once
// How the panes open the property dialogs of events and of an
// arrangement's track tags: the program fills these at start-up with its
// Marker, Parameter Event, Sound Event and Tempo Event Properties and
// Track Tags; without one a pane opens nothing (and its tests put their
// own answers here).
//
// The caller holds no project lock: the dialog reads the model under the
// shared lock and, on OK, edits it under the exclusive lock as one undo
// step of the sequence, unless (for an event) the sequence is gone or its
// undo history moved while the dialog was open.

#include <functional>

class Arrangement;
class Sequence;
struct MarkerEvent;
struct ParamEvent;
struct SoundEvent;
struct TempoEvent;
class WindowBase;

struct PaneDialogHooks {
  // Marker Properties on a marker of the sequence ("Edit marker"). With no
  // sequence the marker is a new one: its name is written into it and the
  // caller inserts it afterwards. True after OK.
  std::function<bool(Sequence* sequence, MarkerEvent& marker)> editMarker;
  // Parameter Event Properties on a parameter event of the sequence
  // ("Edit parameter event"); with no sequence the value is written into
  // the new event. True after OK.
  std::function<bool(Sequence* sequence, ParamEvent& event)> editParameterEvent;
  // Tempo Event Properties on a tempo event of the owner ("Edit tempo").
  // For a new event (isNew) the owner's list does not hold it and the
  // caller keeps it: OK adds a copy of it with the dialog's values as
  // "New tempo event", selected. True after OK.
  std::function<bool(Sequence& owner, TempoEvent& event, bool isNew)> editTempoEvent;
  // Sound Event Properties on a sound event of the owner (its name, gain,
  // pan and fades), with the gain (0), fade-in (1) or fade-out (2) time
  // focused first (-1: the dialog's choice). True after OK.
  std::function<bool(Sequence& owner, SoundEvent& event, int startFocus)> editSoundEvent;
  // Track Tags of the arrangement ("Edit track tags", recorded on every
  // OK), with tag `startTag` selected first (-1: the first tag), over the
  // owner window (none: the focused one). True after OK.
  std::function<bool(Arrangement& arrangement, int startTag, WindowBase* owner)> editTrackTags;
};

PaneDialogHooks& ThePaneDialogHooks() noexcept;
