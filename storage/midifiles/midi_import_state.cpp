#include "storage/midifiles/midi_import_state.h"

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"

MidiChannelState::MidiChannelState() = default;

MidiChannelState::~MidiChannelState() { ResetForChunk(); }

void MidiChannelState::ResetForChunk() {
  for (NoteEvent* note : pendingNotes) NoteEvent::Free(note);
  pendingNotes.clear();
  if (notesScope != nullptr) notesScope->End();
  notesScope.reset();
  track = nullptr;
  notes = nullptr;
  parametersTrack = nullptr;
  initialProgram = bankMsbAtProgram = bankLsbAtProgram = bankMsb = bankLsb = kUnsetMidiByte;
  for (MidiCurveSlot* slot : {&channelPressure, &pitchBend, &programChange}) slot->curve = nullptr;
  for (MidiCurveSlot& slot : polyPressure) slot.curve = nullptr;
  for (MidiCurveSlot& slot : controlChange) slot.curve = nullptr;
}

MidiImportState::MidiImportState() = default;

MidiImportState::~MidiImportState() {
  if (scope != nullptr) scope->End();
}
