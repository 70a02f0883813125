/*
 * Exports an arrangement or a single sequence as a Standard MIDI File, gathering the messages of
 * one track chunk at a time before writing it. Both exports start with StartHeader, which resets
 * the buffer, the failure and the event list, then fill events_, set the track name, write the
 * chunk and end in Finish. Messages may be added out of time order, because MidiEventList sorts
 * them stably; those of equal time keep the order in which they are added here. deviceMap_,
 * preset_ and curveParameter_ carry track settings between the steps, so they are set before the
 * events that depend on them.
 */
#include "storage/midifiles/midi_file_export.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/text/utf8.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/events/event.h"
#include "model/tracks/track.h"

namespace {

constexpr std::uint8_t kProgramChangeStatus = 0xC0;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoReleaseVelocity = 64;

const Sequence* AsSequence(const DatabaseObject* object) {
  // The type is checked before the cast; an arrangement passes because it is a sequence too.
  if (object == nullptr || (object->GetType() != ObjectType::Sequence && object->GetType() != ObjectType::Arrangement))
    return nullptr;
  return static_cast<const Sequence*>(object);
}

const DeviceMap* OwnDeviceMap(const Track& track) { return static_cast<const DeviceMap*>(track.GetDeviceMap()); }

// The track's own device map, else the nearest ancestor's.
const DeviceMap* EffectiveDeviceMap(const Track* track) {
  for (; track != nullptr; track = track->GetParent()) {
    if (const DeviceMap* map = OwnDeviceMap(*track)) return map;
  }
  return nullptr;
}

// Data bytes of MIDI messages hold 7 bits; larger values are held at 127.
std::uint8_t Limit7(std::uint8_t value) { return std::min<std::uint8_t>(value, 0x7F); }

// A null map plays nothing, so a track accepted here has a map; ExportArrangement relies on that
// when it reads groupMap.
bool PlaysMidi(const DeviceMap* map) { return map != nullptr && (map->HasMidiOutput() || map->IsPluginOrReWire()); }

bool HasMidiKind(const Parameter* parameter) {
  return parameter != nullptr && IsMidiParameterKind(parameter->GetKind()) &&
         parameter->GetKind() != parameter_kind::kPlugin;
}

// The preset of the nearest track, going up, that has a device map or a preset.
const Preset* ApplyingPreset(const Track* track) {
  for (; track != nullptr; track = track->GetParent()) {
    // A track with a device map but no preset ends the search with null, so presets further up do
    // not apply to it.
    if (track->GetDeviceMap() != nullptr || track->GetPreset() != nullptr) {
      return static_cast<const Preset*>(track->GetPreset());
    }
  }
  return nullptr;
}

std::vector<std::uint8_t> MetaEvent(std::uint8_t type, std::initializer_list<std::uint8_t> data) {
  std::vector<std::uint8_t> bytes{0xFF, type};
  bytes.insert(bytes.end(), data);
  return bytes;
}

// The closing zero is part of the data: "Ab" as type 6 becomes FF 06 41 62 00.
std::vector<std::uint8_t> TextMetaEvent(std::uint8_t type, const std::wstring& text) {
  std::vector<std::uint8_t> bytes{0xFF, type};
  const std::string utf8 = ToUtf8(text);
  bytes.insert(bytes.end(), utf8.begin(), utf8.end());
  bytes.push_back(0);
  return bytes;
}

// The file stores the denominator as a power of two: 8 takes three shifts to reach 1 and gives 3.
// 0 and 1 give 0, and 6 is rounded down to 2.
std::uint8_t DenominatorExponent(std::uint32_t denominator) {
  std::uint8_t exponent = 0;
  while (denominator > 1) {
    denominator >>= 1;
    ++exponent;
  }
  return exponent;
}

}  // namespace

void MidiFileExport::StartHeader(const Sequence& sequence, std::uint16_t format, std::uint16_t tracks) {
  buffer_.clear();
  written_ = 0;
  failure_ = kFileOk;
  events_.Clear();
  // After the length of 6 come format, track count and time division, 16 bits each with the high
  // byte first. That puts the track count at byte 10, where ExportArrangement later writes the
  // final value.
  const std::uint8_t head[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6,
                               0, static_cast<std::uint8_t>(format),
                               static_cast<std::uint8_t>(tracks >> 8), static_cast<std::uint8_t>(tracks)};
  PutBytes(head, sizeof head);
  if (sequence.IsTickBased()) {
    // Zero stands for tick-based time; otherwise the field holds the sequence's sample rate.
    sampleRate_ = 0;
    Put(0x01);  // 384 ticks per quarter note
    Put(0x80);
  } else {
    // SMPTE -25 frames of 40 ticks: 1000 ticks per second.
    sampleRate_ = sequence.EffectiveSampleRate();
    // E7 is -25 in two's complement and 28 is 40, which gives the 25 x 40 ticks.
    Put(0xE7);
    Put(0x28);
  }
}

FileStatus MidiFileExport::Finish(FileStatus status) {
  events_.Clear();
  // After a failure nothing more is flushed, but the file is closed on both paths, with the
  // earlier failure or the result of the flush.
  if (Succeeded(status)) status = Flush();
  buffer_.clear();
  return file_.Close(status);
}

void MidiFileExport::AddTempoTrack(const Arrangement& arrangement) {
  if (!arrangement.GetNote().empty()) events_.AddBlock(0, TextMetaEvent(0x02, arrangement.GetNote()));
  const TempoMap& map = arrangement.GetTempoMap();
  for (const SignatureEntry& s : map.Signatures()) {
    // The last two bytes are 24 MIDI clocks per metronome click and 8 thirty-second notes per
    // quarter note.
    events_.AddBlock(s.start, MetaEvent(0x58, {s.numerator, DenominatorExponent(s.denominator), 24, 8}));
  }
  for (const TempoEntry& t : map.Tempos()) {
    // Microseconds per quarter note, rounded to the nearest: tempo 140 gives 428571, written as 06
    // 8A 1B. A tempo of 0 or less falls back to 500000, which is tempo 120, and the clamp keeps
    // the value within the three bytes of the event.
    const double value = t.tempo > 0 ? std::trunc(60'000'000.0 / t.tempo + 0.5) : 500'000.0;
    const auto micros = static_cast<std::uint32_t>(std::clamp(value, 1.0, 16'777'215.0));
    events_.AddBlock(t.start, MetaEvent(0x51, {static_cast<std::uint8_t>(micros >> 16),
                                               static_cast<std::uint8_t>(micros >> 8),
                                               static_cast<std::uint8_t>(micros)}));
  }
  for (const Event* e = arrangement.FirstEvent(); e != nullptr; e = arrangement.NextEvent(e)) {
    if (e->Kind() != EventKind::Marker) continue;
    const auto* marker = static_cast<const MarkerEvent*>(e);
    if (marker->text != nullptr && marker->text[0] != 0) {
      events_.AddBlock(e->position, TextMetaEvent(0x06, marker->text));
    }
  }
}

// Runs for each track of a group, so a curve on a track that inherits its device map still drives
// that track's own parameter.
void MidiFileExport::TakeTrackSettings(const Track& track) {
  preset_ = ApplyingPreset(&track);
  curveParameter_ = static_cast<const Parameter*>(track.GetParameter());
}

// Bank select LSB, MSB and the program change of the preset, by its kind.
void MidiFileExport::AddProgramSelection() {
  if (preset_ == nullptr) return;
  const std::int32_t kind = preset_->GetKind();
  if (!IsProgramChangePresetKind(kind)) return;
  // One number holds three 7-bit parts: 16517 is 1 x 16384 + 1 x 128 + 5, so bank MSB 1, bank LSB
  // 1 and program 5.
  const std::int32_t number = preset_->GetProgramNumber();
  if (kind == preset_kind::kProgramBankLsb || kind == preset_kind::kProgramBankBoth) {
    events_.AddMessage(0, 0xB0, 32, (number >> 7) & 0x7F);
  }
  if (kind == preset_kind::kProgramBankMsb || kind == preset_kind::kProgramBankBoth) {
    events_.AddMessage(0, 0xB0, 0, (number >> 14) & 0x7F);
  }
  // With a bank kind the program change comes one time unit after the bank selects, which a
  // receiver must have before the program takes effect in that bank.
  events_.AddMessage(kind == preset_kind::kProgramChange ? 0 : 1, kProgramChangeStatus, number & 0x7F, kNoMidiData);
}

// A message F0 ... goes out as it stands; any other bytes (the rest of a
// divided message, real-time bytes, a lone F0) as an escape block: F7, their
// count, the bytes. Either form reads back to the same bytes.
void MidiFileExport::AddSysExBlock(std::int64_t time, std::span<const std::uint8_t> bytes) {
  if (bytes.size() > 1 && bytes[0] == 0xF0) {
    events_.AddBlock(time, bytes);
    return;
  }
  escaped_.assign(1, 0xF7);
  escaped_.insert(escaped_.end(), bytes.begin(), bytes.end());
  events_.AddBlock(time, escaped_);
}

void MidiFileExport::AddTrackEvents(const Track& track) {
  TakeTrackSettings(track);
  // A track that inherits its device map adds no program selection, even when it has a preset of
  // its own.
  if (track.GetDeviceMap() != nullptr) AddProgramSelection();
  for (const Event* e = track.FirstEvent(); e != nullptr; e = track.events.Next(e)) {
    switch (e->Kind()) {
      case EventKind::Param: {
        const auto* event = static_cast<const ParamEvent*>(e);
        const auto* parameter = static_cast<const Parameter*>(event->GetParameter());
        if (HasMidiKind(parameter)) MakeParameterMessage(parameter, parameter->FractionOf(event->value), e->position);
        break;
      }
      case EventKind::SysEx: {
        const auto* event = static_cast<const SysExEvent*>(e);
        if (event->data != nullptr && event->size > 0) {
          AddSysExBlock(e->position, std::span<const std::uint8_t>(event->data, event->size));
        }
        break;
      }
      case EventKind::Seq: {
        const auto* event = static_cast<const SourceEvent*>(e);
        const Sequence* source = AsSequence(event->Source());
        if (source == nullptr) break;
        const std::int64_t from = event->sourceOffset;
        // Maps source time to track time. An event at 1000 with offset 200 and length 500 gives a
        // shift of 800 and plays source positions 200 up to, but not including, 700; a note at 300
        // lands at 1100.
        const std::int64_t shift = e->position - from;
        if (source->GetKind() == SequenceKind::Notes) {
          AddNotes(*source, shift, from, from + e->length, false);
        } else if (source->GetKind() == SequenceKind::Curve && HasMidiKind(curveParameter_)) {
          AddCurve(*source, shift, from, from + e->length, false);
        }
        break;
      }
      default: break;
    }
  }
}

FileStatus MidiFileExport::ExportArrangement(LockToken&, const Arrangement& arrangement) {
  // The number of tracks is not known until the groups have been formed, so the header starts with
  // 0.
  StartHeader(arrangement, 1, 0);
  // The first chunk holds only what belongs to the whole arrangement, so no device or preset
  // applies to it.
  deviceMap_ = nullptr;
  preset_ = nullptr;
  AddTempoTrack(arrangement);
  file_.trackName = arrangement.GetName();
  WriteTrackChunk(0);

  std::uint16_t groups = 0;
  // The first group must start at a track with its own device map; later groups may also start at
  // a track that inherits one.
  const Track* track = arrangement.FirstListedTrack();
  while (track != nullptr && !PlaysMidi(OwnDeviceMap(*track))) track = arrangement.TrackAfter(track);
  const DeviceMap* groupMap = track != nullptr ? OwnDeviceMap(*track) : nullptr;
  // Each turn writes one chunk for a run of neighbouring tracks that share a device map, and stops
  // at the first failure.
  while (track != nullptr && Succeeded(failure_)) {
    file_.trackName = track->GetDisplayName();
    deviceMap_ = groupMap;
    AddTrackEvents(*track);
    const Track* next = arrangement.TrackAfter(track);
    // A track joins only while it has no map of its own and inherits the group's. With A owning a
    // map, A1 below it inheriting and B owning another, A and A1 share a chunk and B starts the
    // next.
    while (next != nullptr && next->GetDeviceMap() == nullptr && EffectiveDeviceMap(next) == groupMap) {
      AddTrackEvents(*next);
      next = arrangement.TrackAfter(next);
    }
    // Channels take four bits, so only the low four of the output channel are used.
    WriteTrackChunk(groupMap->GetOutputChannel() & 0x0F);
    ++groups;
    while (next != nullptr && !PlaysMidi(EffectiveDeviceMap(next))) next = arrangement.TrackAfter(next);
    track = next;
    groupMap = track != nullptr ? EffectiveDeviceMap(track) : nullptr;
  }

  // Buffered bytes must reach the file before the seek, or they would be written at the wrong
  // place.
  if (Succeeded(Flush())) {
    // One more than the groups, for the tempo chunk: three groups write 00 04.
    const std::uint16_t count = groups + 1;
    const std::uint8_t field[2] = {static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)};
    failure_ = file_.Seek(10);
    if (Succeeded(failure_)) failure_ = file_.Write(field, sizeof field);
  }
  return Finish(failure_);
}

FileStatus MidiFileExport::ExportSequence(LockToken&, const Sequence& sequence, const Track* track,
                                          bool selectedOnly) {
  // Format 0 has exactly one track chunk, so the count is final from the start.
  StartHeader(sequence, 0, 1);
  // The track may be null; the device map, preset and parameter are then null and the chunk uses
  // channel 0.
  deviceMap_ = EffectiveDeviceMap(track);
  preset_ = ApplyingPreset(track);
  curveParameter_ = track != nullptr ? static_cast<const Parameter*>(track->GetParameter()) : nullptr;
  if (sequence.GetKind() == SequenceKind::Notes) {
    AddNotes(sequence, 0, 0, sequence.GetEndPosition(), selectedOnly);
  } else if (sequence.GetKind() == SequenceKind::Curve) {
    AddCurve(sequence, 0, 0, sequence.GetEndPosition(), selectedOnly);
  }
  file_.trackName = sequence.GetName();
  WriteTrackChunk(deviceMap_ != nullptr ? deviceMap_->GetOutputChannel() & 0x0F : 0);
  return Finish(failure_);
}

void MidiFileExport::AddNotes(const Sequence& sequence, std::int64_t shift, std::int64_t from, std::int64_t to,
                              bool selectedOnly) {
  for (const Event* e = sequence.FirstEvent(); e != nullptr; e = sequence.NextEvent(e)) {
    // Only the start decides: a note that begins before the window is left out whole, even if it
    // sounds into it.
    if (!e->IsNote() || e->position < from || e->position >= to || (selectedOnly && !e->IsSelected())) continue;
    const auto* note = static_cast<const NoteEvent*>(e);
    const std::uint8_t key = Limit7(note->note);
    const std::int64_t start = shift + e->position;
    // A note-on of velocity 0 would be a note-off.
    events_.AddMessage(start, kNoteOn, key, std::max<std::uint8_t>(Limit7(note->velocity), 1));
    // A note running past the window is cut at its end: with a shift of 800 and a window ending at
    // 700, a note at 600 of length 200 ends at 1500, not 1600. A negative length counts as 0, and
    // the note-off then follows its note-on at the same time.
    std::int64_t end = shift + std::min(e->position + std::max<std::int64_t>(e->length, 0), to);
    // A note shorter than a file tick still lasts one: its note-off would
    // otherwise share the note-on's tick and the note would read back empty.
    if (end > start) end = std::max(end, FirstTimeAtFileTick(FileTime(start) + 1));
    // A note-on of velocity 0 means a note-off with release velocity 64, so nothing is lost by
    // this form; other release velocities need a real note-off.
    if (note->releaseVelocity == kNoReleaseVelocity) {
      events_.AddMessage(end, kNoteOn, key, 0);
    } else {
      events_.AddMessage(end, kNoteOff, key, Limit7(note->releaseVelocity));
    }
  }
}

void MidiFileExport::AddCurve(const Sequence& sequence, std::int64_t shift, std::int64_t from, std::int64_t to,
                              bool selectedOnly) {
  for (const Event* e = sequence.FirstEvent(); e != nullptr; e = sequence.NextEvent(e)) {
    // The same window as for notes: a point exactly at the end is left out, so it cannot spill
    // into an event that follows directly.
    if (e->Kind() != EventKind::Point || e->position < from || e->position >= to ||
        (selectedOnly && !e->IsSelected())) {
      continue;
    }
    // The point's value is passed on unchanged, whereas AddTrackEvents first turns a parameter
    // event's value into a fraction.
    MakeParameterMessage(curveParameter_, static_cast<const PointEvent*>(e)->value, shift + e->position);
  }
}
