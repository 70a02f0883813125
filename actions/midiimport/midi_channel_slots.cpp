// The objects a channel gathers while a track chunk is read: its note
// sequence, its tracks and the curve of each kind of controller message.

#include <fmt/xchar.h>

#include <memory>

#include "actions/midiimport/midi_file_import.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/folder.h"

std::wstring MidiChannelName(int channel) { return fmt::format(L"{} {}", kMidiChannelText, channel + 1); }

// Runs when the first note of a channel ends, so a channel whose notes never end gets no sequence.
// A non-null notes pointer implies a begun notesScope, which NoteOff uses without checking.
// FinishChannel undoes the steps in reverse: it commits the scope, then ends the change.
void MidiFileImport::EnsureChannelSequence(LockToken& token, int channel) {
  MidiChannelState& state = state_.channels[static_cast<std::size_t>(channel)];
  if (state.notes != nullptr) return;
  state.notes = new Sequence(token);
  state.notes->SetKind(SequenceKind::Notes);
  state.notes->SetName(token, MidiChannelName(channel));
  state.notes->BeginChange();
  state.notesScope = std::make_unique<EventEditScope>(token, *state.notes);
  state.notesScope->Begin();
}

void MidiFileImport::EnsureControllerCurve(LockToken& token, MidiCurveSlot& slot, int channel,
                                           std::uint8_t statusKind, std::uint8_t number) {
  // Parameter and curve are filled independently, so a slot that still has its parameter gets only
  // a new curve. The device's own parameter comes first, then one the import made earlier, and
  // only then a new one. The lookup takes no channel, so one made parameter serves every channel
  // that sends the same message.
  if (slot.parameter == nullptr) {
    const DeviceMap* map = state_.channelMaps[static_cast<std::size_t>(channel)];
    const DeviceDefinition* definition = map != nullptr ? map->GetDeviceDefinition() : nullptr;
    if (definition != nullptr) slot.parameter = FindControllerParameter(*definition, statusKind, number);
    if (slot.parameter == nullptr)
      slot.parameter = FindControllerParameter(*state_.scratchFolder, statusKind, number);
    if (slot.parameter == nullptr) {
      slot.parameter = new Parameter();
      slot.parameter->SetMidiMessage(token, statusKind, number);
      // Lying in the scratch folder is what marks a parameter as the import's own:
      // PlaceControllerCurve tests for this parent, and KeepOwnParameters walks this folder.
      slot.parameter->AttachChild(token, *state_.scratchFolder, nullptr);
    }
  }
  if (slot.curve != nullptr) return;
  slot.curve = new Sequence(token);
  slot.curve->SetKind(SequenceKind::Curve);
  slot.curve->SetName(token, slot.parameter->GetName());
  // The change stays open while points arrive; PlaceControllerCurve ends it.
  slot.curve->BeginChange();
}

Track& MidiFileImport::EnsureChannelTrack(LockToken& token, int channel) {
  MidiChannelState& state = state_.channels[static_cast<std::size_t>(channel)];
  if (state.track == nullptr) {
    state.track = new Track(token);
    state_.arrangement->AddTrack(token, state.track, nullptr);
  }
  return *state.track;
}

// Made on first use; it joins the arrangement when the chunk is finished.
Track& MidiFileImport::EnsureParametersTrack(LockToken& token, int channel) {
  // TakeDeviceSysEx can ask for this track while the chunk is still being read, so events may
  // point to it before FinishChannel adds it behind the channel's track.
  MidiChannelState& state = state_.channels[static_cast<std::size_t>(channel)];
  if (state.parametersTrack == nullptr) state.parametersTrack = new Track(token);
  return *state.parametersTrack;
}
