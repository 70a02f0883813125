// The records one received message makes for one track: notes that open
// and close, controller values (14-bit pairs assembled from LSB and MSB),
// SysEx messages (or the parameter value a matching template stands for)
// and the parameter changes of hosted devices.

#include <algorithm>
#include <span>

#include "devices/hosting/parameter_change_queue.h"
#include "engine/devices/midi_input_event_ring.h"
#include "engine/playback/recording/recorder.h"
#include "engine/playback/render/render_core.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"
#include "storage/soundfiles/growing_sound_file.h"

namespace {

// The device definition of the first track up the chain with a device
// mapping; none without either.
const DatabaseObject* DefinitionFor(const Track& track) noexcept {
  const DeviceMap* map = AsDeviceMap(track.FindDeviceMap());
  return map != nullptr ? map->GetDeviceDefinition() : nullptr;
}

// The parameter a channel message stands for: for a controller a 14-bit
// pair's parameter comes before a plain controller's.
Parameter* ControllerParameterFor(const DatabaseObject& definition, const MidiInputEvent& message) {
  const std::uint8_t kind = message.status & 0xF0;
  if (kind == parameter_kind::kControlChange)
    if (Parameter* pair = FindControllerParameter(definition, parameter_kind::kController14Bit, message.data1))
      return pair;
  return FindControllerParameter(definition, kind, message.data1);
}

// From may be above To, and std::clamp is undefined when its lower bound exceeds the upper. With
// From 127 and To 0, a value of 200 becomes 127.
std::int32_t ClampToRange(std::int32_t value, const Parameter& p) noexcept {
  return std::clamp(value, std::min(p.GetFrom(), p.GetTo()), std::max(p.GetFrom(), p.GetTo()));
}

template <class List, class Pool>
void GiveAllBack(List& list, Pool& pool) noexcept {
  while (auto* record = list.First()) {
    List::Unlink(record);
    pool.Give(record);
  }
}

template <class List>
void DeleteAll(List& list) noexcept {
  while (auto* record = list.First()) {
    List::Unlink(record);
    delete record;
  }
}

}  // namespace

Recorder::Recorder(RenderCore& core) noexcept : core_(core) {}

Recorder::~Recorder() {
  DeleteAll(openNotes_);
  DeleteAll(closedNotes_);
  DeleteAll(openControllers_);
  DeleteAll(controllers_);
  DeleteAll(sysEx_);
}

void Recorder::DiscardRecordedData() noexcept {
  GiveAllBack(openNotes_, core_.NotePool());
  GiveAllBack(closedNotes_, core_.NotePool());
  GiveAllBack(openControllers_, core_.ControllerPool());
  GiveAllBack(controllers_, core_.ControllerPool());
  GiveAllBack(sysEx_, core_.SysExPool());
}

// An open note counts until CommitSpan marks it handled. Half-received 14-bit values in
// openControllers_ do not count, since CommitSpan does not read that list.
bool Recorder::HasDataToCommit() const {
  if (!closedNotes_.IsEmpty() || !controllers_.IsEmpty() || !sysEx_.IsEmpty()) return true;
  for (const RecordedNote* n = openNotes_.First(); n != nullptr; n = openNotes_.Next(n))
    if (!n->handled) return true;
  return false;
}

// A track fed by a MIDI input map, or mapped to a thru device, uses its own event path delay.
// Another track uses the send-point delay of its chain host, provided that host has a chain host
// itself; otherwise the offset is 0.
std::int64_t Recorder::InputTimeOffset(const Track& track) const noexcept {
  const Arrangement* arrangement = track.GetArrangement();
  const std::int64_t rate = arrangement != nullptr ? arrangement->EffectiveSampleRate() : 0;
  // Also covers a track without an arrangement, which is why the arrangement is dereferenced below
  // without a check.
  if (rate <= 0) return 0;
  const int engine = core_.EngineIndex();
  const DatabaseObject* input = track.GetInputMap();
  if (input == nullptr && arrangement->GetAutoInputTrack() == &track && arrangement->IsAutoInputMidi())
    input = arrangement->GetAutoMidiInputMap();
  const DeviceMap* inputMap = AsDeviceMap(input);
  const DeviceMap* deviceMap = AsDeviceMap(track.GetDeviceMap());
  // Delays count samples: 480 at a rate of 48000 gives 480 * 1000000 / 48000 = 10000 microseconds.
  // Widening comes before the multiplication so that the product is formed in 64 bits.
  if ((inputMap != nullptr && inputMap->IsMidiInputMap()) || (deviceMap != nullptr && deviceMap->IsThru()))
    return std::int64_t(track.delayValues[engine][Track::kDelayEventPath].load(std::memory_order_acquire)) * 1000000 /
           rate;
  const Track* host = track.GetChainHost();
  if (host == nullptr || host->GetChainHost() == nullptr) return 0;
  return std::int64_t(host->delayValues[engine][Track::kDelaySendPoint].load(std::memory_order_acquire)) * 1000000 /
         rate;
}

// The offset is kept in the record so that RecordNoteOff shifts the end by the same amount, even
// if the track's delay has changed since. With an offset of 10000, a note from 1000000 to 1500000
// becomes 1010000 to 1510000 and keeps its length.
void Recorder::RecordNoteOn(Track& track, const MidiInputEvent& message) {
  RecordedNote* note = core_.NotePool().Take();
  note->inputOffset = InputTimeOffset(track);
  note->noteOnTime = message.time + note->inputOffset;
  note->track.Set(&track);
  note->portIndex = std::int16_t(message.portIndex);
  note->channel = message.status & 0x0F;
  note->note = message.data1;
  note->velocity = message.data2;
  note->handled = false;
  openNotes_.PushBack(note);
}

// No track is passed: the matching notes of all tracks close together. A note-off without an open
// match changes nothing.
void Recorder::RecordNoteOff(const MidiInputEvent& message) {
  const std::uint8_t channel = message.status & 0x0F;
  const auto port = std::int16_t(message.portIndex);
  for (RecordedNote* note = openNotes_.First(); note != nullptr;) {
    // Read before the note moves to closedNotes_, after which its link belongs to that list.
    RecordedNote* next = openNotes_.Next(note);
    if (note->note == message.data1 && note->channel == channel && note->portIndex == port) {
      note->noteOffTime = note->inputOffset + message.time;
      note->releaseVelocity = message.data2;
      NoteList::Unlink(note);
      closedNotes_.PushBack(note);
    }
    note = next;
  }
}

RecordedController* Recorder::NewController(Track& track, const MidiInputEvent& message, Parameter& parameter) {
  RecordedController* record = core_.ControllerPool().Take();
  record->inputOffset = InputTimeOffset(track);
  record->time = message.time + record->inputOffset;
  record->track.Set(&track);
  record->portIndex = std::int16_t(message.portIndex);
  // Status bytes from 0xF0 up carry no channel in their low bits; 0xF7 would otherwise yield
  // channel 7.
  record->channel = message.status >= 0xF0 ? 0 : message.status & 0x0F;
  record->parameter.Set(&parameter);
  // RecordController ORs the MSB into this, so leftover bits of a reused pool record must be
  // cleared.
  record->value = 0;
  return record;
}

// The record is either waiting in openControllers_ or fresh from NewController. Afterwards it is
// in controllers_, where the commit looks, with its value inside the parameter's range.
void Recorder::FinishController(RecordedController& record, const Parameter& parameter) {
  record.value = ClampToRange(record.value, parameter);
  ControllerList::Unlink(&record);
  controllers_.PushBack(&record);
}

// A value for a plain parameter is finished at once. For a 14-bit pair the LSB leaves a record
// waiting in openControllers_ and the MSB completes it; the record's time is that of the last half
// received.
void Recorder::RecordController(Track& track, const MidiInputEvent& message, std::int32_t value) {
  const DatabaseObject* definition = DefinitionFor(track);
  if (definition == nullptr) return;
  Parameter* parameter = ControllerParameterFor(*definition, message);
  if (parameter == nullptr) return;
  const std::uint8_t channel = message.status & 0x0F;
  const auto port = std::int16_t(message.portIndex);
  if (parameter->GetKind() != parameter_kind::kController14Bit) {
    RecordedController* record = NewController(track, message, *parameter);
    record->value = value;
    FinishController(*record, *parameter);
    return;
  }
  RecordedController* record = nullptr;
  for (RecordedController* open = openControllers_.First(); open != nullptr && record == nullptr;
       open = openControllers_.Next(open))
    if (open->parameter.Get() == parameter && open->track.Get() == &track && open->portIndex == port &&
        open->channel == channel)
      record = open;
  if (record != nullptr) record->time = record->inputOffset + message.time;
  else record = NewController(track, message, *parameter);
  // The LSB's number is the MSB's plus 32: for controller 7, data1 39 is the LSB. A repeated LSB
  // overwrites the waiting one.
  if (message.data1 == ((parameter->GetControllerNumber() + 32) & 0x7F)) {
    record->value = value;  // the LSB waits for its MSB
    ControllerList::Unlink(record);
    openControllers_.PushBack(record);
    return;
  }
  // MSB 100 over a waiting LSB 5 gives 100 * 128 + 5 = 12805; without an LSB the low seven bits
  // stay zero.
  record->value |= value << 7;
  FinishController(*record, *parameter);
}

void Recorder::RecordSysEx(Track& track, MidiInputEvent& message) {
  const std::span<const std::uint8_t> bytes(message.sysEx.get(),
                                            message.sysEx != nullptr ? std::size_t(message.sysExLength) : 0);
  if (const DatabaseObject* definition = DefinitionFor(track); definition != nullptr)
    if (Parameter* parameter = FindSysExParameter(*definition, bytes); parameter != nullptr) {
      RecordedController* record = NewController(track, message, *parameter);
      // The value is read before the reset, because bytes is a view into the buffer that the reset
      // frees.
      record->value = parameter->ExtractSysExValue(bytes);
      record->normalised = 0.0f;
      message.sysEx.reset();
      message.sysExLength = 0;
      FinishController(*record, *parameter);
      return;
    }
  RecordedSysEx* record = core_.SysExPool().Take();
  record->inputOffset = InputTimeOffset(track);
  record->time = message.time + record->inputOffset;
  record->track.Set(&track);
  // Read before the move below, which leaves message.sysEx null and would make the length 0.
  record->length = message.sysEx != nullptr ? message.sysExLength : 0;
  record->bytes = std::move(message.sysEx);
  message.sysExLength = 0;
  sysEx_.PushBack(record);
}

void Recorder::RecordParameterChange(Track& track, const ParameterChange& change) {
  const DatabaseObject* definition = DefinitionFor(track);
  if (definition == nullptr) return;
  Parameter* parameter = nullptr;
  for (DatabaseObject* o = definition->FindFirst(ObjectType::Parameter); o != nullptr && parameter == nullptr;
       o = DatabaseObject::FindNext(definition, o)) {
    auto* p = static_cast<Parameter*>(o);
    if (p->IsPluginParameter() && p->GetPluginParameterIndex() == change.index) parameter = p;
  }
  if (parameter == nullptr) return;
  RecordedController* record = core_.ControllerPool().Take();
  record->inputOffset = InputTimeOffset(track);
  // The stamp is read as unsigned and widened before the multiplication, so 5000000 becomes
  // 5000000000 instead of overflowing 32 bits.
  record->time =
      core_.Clock().InputStampToEngineTime(std::int64_t(std::uint32_t(change.time)) * 1000) + record->inputOffset;
  record->track.Set(&track);
  record->portIndex = -1;
  record->channel = 0;
  record->parameter.Set(parameter);
  // Holds the kind of change, which WriteCurveValue tests for the end of a touch. The record skips
  // FinishController, whose clamp to the parameter's range could alter the kind.
  record->value = change.kind;
  record->normalised = std::clamp(change.value, 0.0f, 1.0f);
  controllers_.PushBack(record);
}
