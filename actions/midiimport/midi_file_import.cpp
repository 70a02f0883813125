#include "actions/midiimport/midi_file_import.h"

FileStatus MidiFileImport::Import(LockToken& token, DatabaseObject& deviceRoot, DatabaseObject& parentFolder,
                                  bool nameUnnamedTracks) {
  MidiFileHeader header;
  FileStatus status = ReadMidiFileHeader(file_, header);
  return file_.Close(Succeeded(status) ? kFileFailed : status);
}
