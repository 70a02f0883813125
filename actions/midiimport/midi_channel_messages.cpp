// Channel messages of a track chunk: notes into the channel's note
// sequence, every other message as a point on a controller curve.

#include <algorithm>

#include "actions/midiimport/midi_file_import.h"
#include "actions/midiimport/midi_track_converter.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

namespace {

constexpr std::uint8_t kNoReleaseVelocity = 64;
constexpr std::int32_t kPitchBendCentre = 8192;

// The parameter's fraction of the value, held inside the parameter's range.
std::uint32_t FractionInRange(const Parameter& parameter, std::int32_t value) {
  if (parameter.GetCount() < 2) return 0;
  const std::int64_t last = std::int64_t{parameter.GetFrom()} + parameter.GetCount() - 1;
  return parameter.FractionOf(static_cast<std::int32_t>(std::clamp<std::int64_t>(value, parameter.GetFrom(), last)));
}

}  // namespace

void MidiTrackConverter::ChannelMessage(std::uint8_t status, std::uint8_t first, std::uint8_t second) {
  const int channel = status & 0x0F;
  currentChannel_ = static_cast<std::uint8_t>(channel);
  MidiChannelState& state = state_.channels[static_cast<std::size_t>(channel)];
  switch (status & 0xF0) {
    case 0x90:
      if (second > 0) {
        NoteOn(channel, first, second);
        break;
      }
      NoteOff(channel, first, kNoReleaseVelocity);
      break;
    case 0x80: NoteOff(channel, first, second); break;
    case 0xA0: PointValue(state.polyPressure[first], channel, 0xA0, first, second); break;
    case 0xB0:
      if (first == 0) state.bankMsb = second;
      if (first == 32) state.bankLsb = second;
      PointValue(state.controlChange[first], channel, 0xB0, first, second);
      break;
    case 0xC0: ProgramChange(channel, first); break;
    case 0xD0: PointValue(state.channelPressure, channel, 0xD0, 0, first); break;
    case 0xE0: {
      const std::int32_t value = (static_cast<std::int32_t>(second & 0x7F) << 7 | (first & 0x7F)) - kPitchBendCentre;
      PointValue(state.pitchBend, channel, 0xE0, 0, value);
      break;
    }
    default: break;
  }
}

void MidiTrackConverter::NoteOn(int channel, std::uint8_t note, std::uint8_t velocity) {
  auto* event = CreateEventOf<NoteEvent>();
  event->position = TakeNotePosition();
  event->length = 0;
  event->note = note;
  event->velocity = std::min<std::uint8_t>(velocity, 127);
  event->releaseVelocity = kNoReleaseVelocity;
  state_.channels[static_cast<std::size_t>(channel)].pendingNotes.push_back({event, ticks_});
}

// The oldest pending note of the number ends; every older note of another
// number is moved behind the newer ones (a note-off that ends nothing
// changes nothing). A note that lasts a MIDI tick or more lasts at least one
// position, however fine the file's division.
void MidiTrackConverter::NoteOff(int channel, std::uint8_t note, std::uint8_t releaseVelocity) {
  const std::int64_t position = TakeNotePosition();
  MidiChannelState& state = state_.channels[static_cast<std::size_t>(channel)];
  auto& pending = state.pendingNotes;
  const auto match =
      std::find_if(pending.begin(), pending.end(), [note](const MidiPendingNote& p) { return p.note->note == note; });
  if (match == pending.end()) return;
  std::rotate(pending.begin(), match, pending.end());
  const MidiPendingNote started = pending.front();
  pending.pop_front();
  NoteEvent* ended = started.note;
  ended->length = position - ended->position;
  if (ticks_ > started.tick) ended->length = std::max<std::int64_t>(ended->length, 1);
  ended->releaseVelocity = releaseVelocity;
  import_.EnsureChannelSequence(token_, channel);
  state.notesScope->Insert(ended, state.notes->LastEvent());
}

std::int64_t MidiTrackConverter::PointValue(MidiCurveSlot& slot, int channel, std::uint8_t kind, std::uint8_t number,
                                            std::int32_t value) {
  import_.EnsureControllerCurve(token_, slot, channel, kind, number);
  auto* point = CreateEventOf<PointEvent>();
  point->position = TakeControlPosition();
  point->value = FractionInRange(*slot.parameter, value);
  EventEditScope scope(token_, *slot.curve);
  scope.Begin();
  scope.Insert(point, slot.curve->LastEvent());
  scope.Commit();
  return point->position;
}

// A program change counts as the channel's initial program only while it
// is the first one, comes before any note and lies at position 0 or 1.
void MidiTrackConverter::ProgramChange(int channel, std::uint8_t program) {
  MidiChannelState& state = state_.channels[static_cast<std::size_t>(channel)];
  const std::int64_t at = PointValue(state.programChange, channel, 0xC0, 0, program);
  if (state.programChange.curve->GetEventCount() > 1 || at > 1) {
    state.initialProgram = kUnsetMidiByte;
  } else if (state.notes == nullptr && state.pendingNotes.empty()) {
    state.initialProgram = program;
    state.bankMsbAtProgram = state.bankMsb;
    state.bankLsbAtProgram = state.bankLsb;
  }
}
