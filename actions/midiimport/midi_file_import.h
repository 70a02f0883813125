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

#include <cstdint>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "storage/midifiles/midi_file.h"
#include "storage/midifiles/midi_file_header.h"

class DatabaseObject;
class Preset;

class MidiFileImport {
 public:
  explicit MidiFileImport(MidiFile& file) : file_(file) {}

  // deviceRoot: the object whose device mappings the channels use (the
  // project). nameUnnamedTracks: a track chunk without a name takes the
  // arrangement's name. Returns the first failure, else the close's status.
  FileStatus Import(LockToken& token, DatabaseObject& deviceRoot, DatabaseObject& parentFolder,
                    bool nameUnnamedTracks);

 private:
  MidiFile& file_;
};
