#pragma once
// Reading a Standard MIDI File into a new arrangement, attached at the end of
// a folder of the project once it is complete. Every MIDI channel used in a
// track chunk becomes a note sequence played on a track with the channel's
// device mapping; controllers become curve sequences or parameter events;
// tempo and signature meta events become Tempo events, markers and cue
// points Marker events, System Exclusive messages SysEx or parameter events.
//
// Usage, under the exclusive project lock:
//   MidiFile file(path);
//   FileStatus status = MidiFileImport(file).Import(token, project, folder, true);
// The new arrangement is then the parent folder's last child. A failing
// track chunk ends the reading; what was built so far is still attached.
//
// The steps after Import run on the state the file carries (MidiFile::import)
// and are public so that each can be driven on its own.

#include <cstdint>
#include <string>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "storage/midifiles/midi_file.h"
#include "storage/midifiles/midi_file_header.h"

class DatabaseObject;
class Preset;
class Track;
struct Event;

// Names of channels without a track name: "MIDI channel 1" for channel 0.
inline constexpr wchar_t kMidiChannelText[] = L"MIDI channel";
std::wstring MidiChannelName(int channel);

class MidiFileImport {
 public:
  explicit MidiFileImport(MidiFile& file) : file_(file), state_(file.import) {}

  // deviceRoot: the object whose device mappings the channels use (the
  // project). nameUnnamedTracks: a track chunk without a name takes the
  // arrangement's name. Returns the first failure, else the close's status.
  FileStatus Import(LockToken& token, DatabaseObject& deviceRoot, DatabaseObject& parentFolder,
                    bool nameUnnamedTracks);

  // The device mapping of each channel, the extra audio device mapping and
  // whether the arrangement needs master tracks.
  void AssignChannelDevices(const DatabaseObject& deviceRoot);
  // Reads the track chunk of length bytes at the file position.
  FileStatus ConvertTrack(LockToken& token, int trackIndex, std::uint32_t length);
  void EnsureChannelSequence(LockToken& token, int channel);
  void EnsureControllerCurve(LockToken& token, MidiCurveSlot& slot, int channel, std::uint8_t statusKind,
                             std::uint8_t number);
  Preset* FindProgramPreset(int channel, std::uint8_t bankMsb, std::uint8_t bankLsb, std::uint8_t program) const;
  // Turns a message that a parameter of the channel's device knows into a
  // parameter event; false when none knows it.
  bool TakeDeviceSysEx(LockToken& token, int channel, std::int64_t position, const std::uint8_t* bytes,
                       std::uint32_t length);
  // Places the slot's curve as a curve track or as parameter events.
  void PlaceControllerCurve(LockToken& token, MidiCurveSlot& slot, int channel);

 private:
  friend class MidiTrackConverter;

  void SetUp(LockToken& token, DatabaseObject& deviceRoot, bool nameUnnamedTracks);
  FileStatus ReadChunks(LockToken& token, std::uint64_t offset, int trackCount);
  void FinishTrack(LockToken& token, int trackIndex);
  void FinishChannel(LockToken& token, int channel);
  void BuildMasterFrame(LockToken& token, const DatabaseObject& deviceRoot);
  void StripSilence(LockToken& token);
  void KeepOwnParameters(LockToken& token);
  void Finish(LockToken& token, DatabaseObject& parentFolder);

  Track& EnsureChannelTrack(LockToken& token, int channel);
  Track& EnsureParametersTrack(LockToken& token, int channel);
  void InsertIntoArrangement(Event* event);

  MidiFile& file_;
  MidiImportState& state_;
};
