#pragma once
// Writing a Standard MIDI File: a whole arrangement as format 1 (a tempo
// track, then one track chunk per group of tracks that play one MIDI device)
// or one note or curve sequence as format 0. Times go out at 384 ticks per
// quarter note, or at 1000 ticks per second for a sample-based sequence.
//
// The file must be created (open for writing); the export closes it and
// returns the first failure, else the close's status. Runs under the shared
// project lock and only reads the model.

#include <cstdint>
#include <span>
#include <vector>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "storage/midifiles/midi_event_record.h"
#include "storage/midifiles/midi_file.h"

class Arrangement;
class DeviceMap;
class Parameter;
class Preset;
class Sequence;
class Track;

class MidiFileExport {
 public:
  explicit MidiFileExport(MidiFile& file) : file_(file) {}

  FileStatus ExportArrangement(LockToken& token, const Arrangement& arrangement);
  // track: the track the sequence is edited on, or none. With selectedOnly
  // only the selected note or point events are written.
  FileStatus ExportSequence(LockToken& token, const Sequence& sequence, const Track* track, bool selectedOnly);

  // Writes the collected records as one MTrk chunk and empties the list.
  FileStatus WriteTrackChunk(std::uint8_t channel);
  void AddNotes(const Sequence& sequence, std::int64_t shift, std::int64_t from, std::int64_t to, bool selectedOnly);
  void AddCurve(const Sequence& sequence, std::int64_t shift, std::int64_t from, std::int64_t to, bool selectedOnly);
  // A record for the parameter's value at fraction (units of 2^31), at time.
  void MakeParameterMessage(const Parameter* parameter, std::uint32_t fraction, std::int64_t time);

  MidiEventList& Events() noexcept { return events_; }
  void SetDeviceMap(const DeviceMap* map) noexcept { deviceMap_ = map; }
  void SetPreset(const Preset* preset) noexcept { preset_ = preset; }
  void SetCurveParameter(const Parameter* parameter) noexcept { curveParameter_ = parameter; }

 private:
  void StartHeader(const Sequence& sequence, std::uint16_t format, std::uint16_t tracks);
  void AddTempoTrack(const Arrangement& arrangement);
  void AddTrackEvents(const Track& track);
  void AddProgramSelection();
  // SysEx bytes as a message block or an escape block.
  void AddSysExBlock(std::int64_t time, std::span<const std::uint8_t> bytes);
  void TakeTrackSettings(const Track& track);
  // A time in the sequence's units as file ticks, and the first time that
  // is written at a file tick.
  std::int64_t FileTime(std::int64_t time) const noexcept;
  std::int64_t FirstTimeAtFileTick(std::int64_t fileTime) const noexcept;
  void Put(std::uint8_t byte);
  void PutNumber(std::uint32_t value);  // variable-length quantity
  void PutBytes(const std::uint8_t* bytes, std::size_t count);
  FileStatus FlushIfFull();
  FileStatus Flush();
  FileStatus Finish(FileStatus status);

  MidiFile& file_;
  std::int32_t sampleRate_ = 0;  // 0: times are ticks
  const DeviceMap* deviceMap_ = nullptr;
  const Preset* preset_ = nullptr;
  const Parameter* curveParameter_ = nullptr;
  MidiEventList events_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t written_ = 0;  // bytes already in the file
  FileStatus failure_ = kFileOk;
  std::vector<std::uint8_t> sysEx_;    // a parameter's message
  std::vector<std::uint8_t> escaped_;  // F7 and the bytes of an escape block
};
