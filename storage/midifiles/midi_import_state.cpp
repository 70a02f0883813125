#include "storage/midifiles/midi_import_state.h"

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"

MidiChannelState::MidiChannelState() = default;

MidiChannelState::~MidiChannelState() { ResetForChunk(); }

void MidiChannelState::FreePendingNotes() {
  for (const MidiPendingNote& pending : pendingNotes) NoteEvent::Free(pending.note);
  pendingNotes.clear();
}

void MidiChannelState::ResetForChunk() {
  FreePendingNotes();
  if (notesScope != nullptr) notesScope->End();
  notesScope.reset();
  track = nullptr;
  notes = nullptr;
  parametersTrack = nullptr;
  initialProgram = bankMsbAtProgram = bankLsbAtProgram = bankMsb = bankLsb = kUnsetMidiByte;
  ForEachSlot([](MidiCurveSlot& slot) { slot.curve = nullptr; });
}

void MidiChannelState::ResetForImport() {
  ResetForChunk();
  ForEachSlot([](MidiCurveSlot& slot) { slot.parameter = nullptr; });
}

MidiImportState::MidiImportState() = default;

MidiImportState::~MidiImportState() {
  if (scope != nullptr) scope->End();
}
