#pragma once
// The editors' MIDI export: a sequence or a whole arrangement into a
// Standard MIDI File chosen in a file dialog.

#include <functional>
#include <string>

#include "app/filework/file_work_services.h"
#include "core/refs/object_ref.h"

class Track;

struct MidiSavingServices {
  FileWorkServices files;
  // The save-file dialog for MIDI files (title, suggested name); empty: cancelled.
  std::function<std::wstring(const std::wstring& title, const std::wstring& suggestion)> chooseMidiFile;
};

// sequence: a Sequence or an Arrangement; track: the track a sequence is
// edited on (may be empty). With selectionOnly only the selected events of
// a sequence are written.
void ExportMidiFile(const ObjectRef& sequence, const ObjectRef& track, bool selectionOnly,
                    const MidiSavingServices& services);

// Writes the object into a new file at path, which nobody else may have
// open meanwhile; the status of the create or of the write.
FileStatus WriteMidiFile(LockToken& token, const DatabaseObject& sequence, const Track* track,
                         bool selectionOnly, const std::wstring& path);
