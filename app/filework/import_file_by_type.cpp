#include "app/filework/import_file_by_type.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <optional>
#include <vector>

#include "actions/midiimport/midi_file_import.h"
#include "core/files/path_utils.h"
#include "core/text/text_compare.h"
#include "devices/hosting/state/plugin_state.h"
#include "model/devices/preset.h"
#include "model/devices/sysex_data.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "storage/midifiles/midi_file_header.h"
#include "storage/patchscripts/patch_script_import.h"
#include "storage/projectfile/project_file.h"
#include "storage/soundfiles/aiff_file.h"
#include "storage/soundfiles/wave_file.h"

namespace {

// No status: this importer does not take the file, the next one is tried.
using Outcome = std::optional<FileStatus>;
constexpr std::nullopt_t kNotThisKind = std::nullopt;

Project* ProjectOf(DatabaseObject* object) {
  DatabaseObject* project = object != nullptr ? object->GetProject() : nullptr;
  return static_cast<Project*>(project);
}

// Fills a new folder through the importer; the folder is the root on
// success and deleted on failure.
template <class Fill>
FileStatus ImportIntoFolder(LockToken& token, DatabaseObject** root, Fill&& fill) {
  auto* folder = new Folder;
  const FileStatus status = fill(*folder);
  if (!Succeeded(status)) {
    folder->Delete(token);
    return status;
  }
  *root = folder;
  return kImportedIntoFolder;
}

Outcome TryProjectFile(LockToken& token, const std::wstring& path, const ImportRequest& request,
                          DatabaseObject** root) {
  ProjectFile file(path);
  FileStatus status = file.Open(kFileReadOnly);
  if (!Succeeded(status)) return status;
  if (file.PeekFormType() != ProjectFile::kFormType) {
    file.Close();
    return kNotThisKind;
  }
  status = file.Read(token, ProjectOf(request.parent), root);
  return file.Close(status);
}

Outcome TryMidiFile(LockToken& token, const std::wstring& path, const ImportRequest& request,
                       DatabaseObject** root) {
  if (request.parent == nullptr) return kNotThisKind;
  MidiFile file(path);
  if (!IsStandardMidiFile(file)) return kNotThisKind;
  return ImportIntoFolder(token, root, [&](Folder& folder) {
    return MidiFileImport(file).Import(token, *request.parent, folder, true);
  });
}

// The form the sound reader of the path's kind accepts, or 0 for a file of
// another form; a failing open is the status.
Outcome PeekSoundForm(const std::wstring& path) {
  const bool aiffName = SoundFileKind(path) != 0;
  RiffFile file(path);
  const FileStatus status = file.Open(kFileReadOnly);
  if (!Succeeded(status)) return status;
  const std::uint32_t form = file.PeekFormType();
  file.Close();
  const bool accepted = aiffName ? (form == FourCc("AIFF") || form == FourCc("AIFC")) : form == FourCc("WAVE");
  if (!accepted) return kNotThisKind;
  return kFileOk;
}

Outcome TrySoundFile(LockToken& token, std::wstring path, const ImportRequest& request, DatabaseObject** root) {
  if (const Outcome form = PeekSoundForm(path); form != kFileOk) return form;
  if (request.skipImportedSounds && request.copyFolder == nullptr && request.parent != nullptr &&
      request.parent->FindSoundByFilePath(path) != nullptr)
    return kFileAlreadyImported;
  if (request.copyFolder != nullptr && request.parent != nullptr) {
    Project* project = ProjectOf(request.parent);
    if (project == nullptr) return kFileFailed;
    if (const FileStatus copied = project->CopyFileIntoFolder(token, path, request.copyFolder); !Succeeded(copied))
      return copied;
    // The copy may be of another form than its original claimed.
    if (const Outcome form = PeekSoundForm(path); form != kFileOk) return form.value_or(kFileUnsupported);
  }
  auto* sound = new Sound(token);
  *root = sound;
  sound->SetFilePath(token, path);
  // The sound reads its file through the installed sound-file formats, by
  // the same choice of reader by name; a read file leaves it clean. A file
  // that ends early gives what it holds.
  const FileStatus status = sound->LoadFile(token);
  if (!Succeeded(status) && status != kFileCutShort) return status;
  sound->MarkModified(token, false);
  return status == kFileCutShort ? kImportedCutShort : status;
}

Outcome TryPatchScript(LockToken& token, const std::wstring& path, DatabaseObject** root) {
  if (!IsPatchScriptFile(path)) return kNotThisKind;
  return ImportIntoFolder(token, root, [&](Folder& folder) { return PatchScriptImport(path).Import(token, folder); });
}

Outcome TryPluginPresetFile(LockToken& token, const std::wstring& path, DatabaseObject** root,
                               const ImportServices& services) {
  PluginState state;
  if (!state.ReadPresetFile(path)) return kNotThisKind;
  const std::vector<std::uint8_t> blob = state.Serialize();
  if (blob.empty()) return kNotThisKind;
  auto* preset = new Preset;
  *root = preset;
  if (state.IsBank()) {
    preset->SetName(token, NameWithoutExtension(path, L".fxb"));
    preset->SetKind(token, preset_kind::kPluginBankState);
    if (services.createProgramPresets) services.createProgramPresets(token, *preset, state.ProgramCount());
  } else {
    preset->SetName(token, state.GetProgramName());
    preset->SetKind(token, preset_kind::kPluginState);
  }
  preset->SetData(token, blob.data(), blob.size());
  return kImportedObject;
}

Outcome TrySysExFile(LockToken& token, const std::wstring& path, DatabaseObject** root) {
  PresetData data = LoadSysExFile(path);
  if (!data) return kNotThisKind;
  auto* preset = new Preset;
  *root = preset;
  preset->SetName(token, NameWithoutExtension(path, L".syx"));
  preset->SetKind(token, preset_kind::kSysEx);
  preset->TakeData(token, std::move(data));
  return kImportedObject;
}

}  // namespace

std::wstring CutShortImportText(const std::wstring& path) {
  return fmt::format(L"Could not read all of file '{}'.\n\n{}", GetFileNamePart(path), FileStatusText(kFileCutShort));
}

std::wstring NameWithoutExtension(const std::wstring& path, std::wstring_view extension) {
  std::wstring name = GetFileNamePart(path);
  if (name.size() > extension.size() && EndsWithIgnoringCase(name, extension)) name.resize(name.size() - extension.size());
  return name;
}

Preset* ImportPluginPresetFile(LockToken& token, const std::wstring& path, const ImportServices& services) {
  DatabaseObject* root = nullptr;
  if (TryPluginPresetFile(token, path, &root, services) == kImportedObject) return static_cast<Preset*>(root);
  return nullptr;
}

FileStatus ImportFileByType(LockToken& token, const std::wstring& path, const ImportRequest& request,
                            DatabaseObject** root, const ImportServices& services) {
  *root = nullptr;
  Outcome status = TryProjectFile(token, path, request, root);
  if (!status) status = TryMidiFile(token, path, request, root);
  if (!status) status = TrySoundFile(token, path, request, root);
  if (!status) status = TryPatchScript(token, path, root);
  if (!status) status = TryPluginPresetFile(token, path, root, services);
  if (!status) status = TrySysExFile(token, path, root);
  return status.value_or(kFileUnsupported);
}
