#include "app/filework/sound_saving.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/files/path_utils.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"

namespace {

constexpr wchar_t kSaveSoundTitle[] = L"Save Sound '{}'";
constexpr wchar_t kExportSoundTitle[] = L"Export '{}' to Sound File";
constexpr wchar_t kExportCaption[] = L"Export to Sound File";
constexpr wchar_t kExportSelectionCaption[] = L"Export Selection to Sound File";

Sound* SoundOf(const ObjectRef& ref) {
  auto* object = static_cast<DatabaseObject*>(ref.Get());
  return object != nullptr && object->GetType() == ObjectType::Sound ? static_cast<Sound*>(object) : nullptr;
}

std::wstring Titled(const wchar_t* pattern, const DatabaseObject& object) {
  return fmt::format(fmt::runtime(pattern), object.GetName());
}

std::wstring CleanName(const DatabaseObject& object) {
  std::wstring name = object.GetName();
  SanitizeFileName(name);
  return name;
}

Project* ProjectOf(Sound& sound) { return static_cast<Project*>(sound.GetProject()); }

// The file a sound had before a save gave it another one, with the name
// that came with it: a save that fails changes neither.
struct EarlierFile {
  bool replaced = false;
  std::wstring path;
  std::wstring name;
};

void GiveFile(LockToken& token, Sound& sound, const std::wstring& path, EarlierFile& earlier) {
  earlier = EarlierFile{true, sound.GetFilePath(), sound.GetName()};
  sound.SetFilePath(token, path);
}

void RunAndReport(SaveJob& job, const ObjectRef& ref, const std::wstring& path, const EarlierFile& earlier,
                  const SoundSavingServices& services) {
  const FileStatus status = RunSaveJob(services.runSaveJob, job);
  if (Succeeded(status)) return;
  if (earlier.replaced) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // Unless something else gave the sound a file meanwhile.
    if (Sound* sound = SoundOf(ref); sound != nullptr && sound->GetFilePath() == path) {
      sound->SetFilePath(token, earlier.path);
      sound->SetName(token, earlier.name);
    }
  }
  if (status == kFileCancelled) return;
  services.files.QueueSaveFailure(job.FailedPath().empty() ? path : job.FailedPath(), status);
}

// Asks for a file; with one, gives it to the sound (when it still exists)
// and queues the sound. False when nothing is to be written.
bool ChooseFileForSound(const ObjectRef& ref, const std::wstring& title, const std::wstring& suggestion,
                        SaveJob& job, std::wstring& path, EarlierFile& earlier, const SoundSavingServices& services) {
  const std::wstring chosen = services.chooseSoundFile ? services.chooseSoundFile(title, suggestion) : std::wstring();
  if (chosen.empty()) return false;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Sound* sound = SoundOf(ref);
  if (sound == nullptr) return false;
  GiveFile(token, *sound, chosen, earlier);
  job.AddItem(token, *sound, chosen);
  path = chosen;
  return true;
}

}  // namespace

void SaveSound(const ObjectRef& ref, const SoundSavingServices& services) {
  SaveJob job;
  EarlierFile earlier;
  std::wstring path, title, suggestion;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Sound* sound = SoundOf(ref);
    if (sound == nullptr || !sound->IsContentDirty()) return;
    path = sound->GetFilePath();
    if (path.empty()) {
      Project* project = ProjectOf(*sound);
      if (project == nullptr) return;
      path = sound->MakeFileName(project->GetFolderPath(), true);
      if (!path.empty() && IsAbsolutePath(path)) {
        // Missing folders make the write fail later, with its own message.
        if (Succeeded(project->CreateFolderForFile(path))) {
          ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
          GiveFile(exclusive, *sound, path, earlier);
        }
      } else {
        path.clear();
        title = Titled(kSaveSoundTitle, *sound);
        suggestion = CleanName(*sound);
      }
    }
    if (!path.empty()) job.AddItem(token, *sound, path);
  }
  if (!title.empty() && !ChooseFileForSound(ref, title, suggestion, job, path, earlier, services)) return;
  RunAndReport(job, ref, path, earlier, services);
}

void SaveSoundAs(const ObjectRef& ref, const SoundSavingServices& services) {
  std::wstring title, suggestion;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Sound* sound = SoundOf(ref);
    if (sound == nullptr) return;
    title = Titled(kSaveSoundTitle, *sound);
    suggestion = sound->GetFilePath();
    if (Project* project = ProjectOf(*sound); suggestion.empty() && project != nullptr)
      suggestion = sound->MakeFileName(project->GetFolderPath(), true);
  }
  SaveJob job;
  EarlierFile earlier;
  std::wstring path;
  if (!ChooseFileForSound(ref, title, suggestion, job, path, earlier, services)) return;
  RunAndReport(job, ref, path, earlier, services);
}

void ExportSoundToFile(const ObjectRef& ref, bool selectionOnly, const SoundSavingServices& services) {
  std::wstring title, suggestion;
  std::int32_t soundBits = 0;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Sound* sound = SoundOf(ref);
    if (sound == nullptr) return;
    soundBits = sound->GetBits();
    title = Titled(kExportSoundTitle, *sound);
    suggestion = sound->MakeFileName(services.mediaBrowsePath, false);
  }
  SoundExportSettings own;
  SoundExportSettings& settings = services.exportSettings != nullptr ? *services.exportSettings : own;
  if (!services.exportDialog ||
      !services.exportDialog(selectionOnly ? kExportSelectionCaption : kExportCaption, soundBits, settings))
    return;
  const std::wstring path = services.chooseSoundFile ? services.chooseSoundFile(title, suggestion) : std::wstring();
  if (path.empty()) return;

  SaveJob job;
  Sound* copy = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    Sound* sound = SoundOf(ref);
    if (sound == nullptr) return;
    if (ExportsSoundItself(*sound, settings)) {
      job.AddExportItem(token, *sound, selectionOnly, path);
    } else {
      // The copy is written whole: its unselected channels are silent.
      copy = MakeExportCopy(token, *sound, selectionOnly, settings);
      if (copy != nullptr) job.AddExportItem(token, *copy, false, path);
    }
  }
  // No copy: the sound's samples could not be read from its file.
  if (job.Empty()) {
    services.files.QueueSaveFailure(path, kFileNotFound);
    return;
  }
  RunAndReport(job, ref, path, EarlierFile{}, services);
  if (copy != nullptr) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    copy->Dissolve(token);
  }
}
