#include "app/filework/midi_file_saving.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/files/path_utils.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "storage/midifiles/midi_file_export.h"

namespace {

constexpr wchar_t kExportMidiTitle[] = L"Export '{}' to MIDI File";

// A sequence or an arrangement, or none.
const DatabaseObject* ExportableOf(const ObjectRef& ref) {
  const auto* object = static_cast<const DatabaseObject*>(ref.Get());
  if (object == nullptr) return nullptr;
  const ObjectType type = object->GetType();
  return type == ObjectType::Sequence || type == ObjectType::Arrangement ? object : nullptr;
}

}  // namespace

FileStatus WriteMidiFile(LockToken& token, const DatabaseObject& sequence, const Track* track,
                         bool selectionOnly, const std::wstring& path) {
  MidiFile file(path);
  const FileStatus created = file.Create(kFileExclusive);
  if (!Succeeded(created)) return created;
  MidiFileExport writer(file);
  if (sequence.GetType() == ObjectType::Arrangement)
    return writer.ExportArrangement(token, static_cast<const Arrangement&>(sequence));
  return writer.ExportSequence(token, static_cast<const Sequence&>(sequence), track, selectionOnly);
}

void ExportMidiFile(const ObjectRef& sequence, const ObjectRef& track, bool selectionOnly,
                    const MidiSavingServices& services) {
  std::wstring title, suggestion;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const DatabaseObject* object = ExportableOf(sequence);
    if (object == nullptr) return;
    title = fmt::format(kExportMidiTitle, object->GetName());
    suggestion = object->GetName();
    SanitizeFileName(suggestion);
  }
  const std::wstring path = services.chooseMidiFile ? services.chooseMidiFile(title, suggestion) : std::wstring();
  if (path.empty()) return;
  FileStatus status = kFileOk;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const DatabaseObject* object = ExportableOf(sequence);
    if (object == nullptr) return;
    status = WriteMidiFile(token, *object, static_cast<const Track*>(track.Get()), selectionOnly, path);
  }
  if (!Succeeded(status)) services.files.QueueSaveFailure(path, status);
}
