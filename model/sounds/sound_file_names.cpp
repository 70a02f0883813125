// The file-name rules of sounds: which names are sound files, and the name
// a sound is saved under.

#include <cwctype>
#include <cstdio>

#include "core/files/path_utils.h"
#include "model/objects/model_signals.h"
#include "model/sounds/sound.h"
#include "model/sounds/sound_settings.h"

namespace {

// Suffixes run from _0001 to _9999, so five characters and the terminator fit the buffer of eight.
constexpr int kMaxNumberedName = 9999;

// Only `text` is folded to lower case, so `ending` must be given in lower case.
bool EndsWithNoCase(const std::wstring& text, std::wstring_view ending) {
  if (text.size() < ending.size()) return false;
  const std::size_t at = text.size() - ending.size();
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (wchar_t(std::towlower(wint_t(text[at + i]))) != ending[i]) return false;
  return true;
}

std::size_t SoundExtensionLength(const std::wstring& name) {
  for (std::wstring_view ending : {L".wav", L".aif", L".aiff"})
    if (EndsWithNoCase(name, ending)) return ending.size();
  return 0;
}

}  // namespace

// 0 stands for .wav and for every other name too; IsSoundFileName tells those two apart.
int SoundFileKind(const std::wstring& path) {
  if (EndsWithNoCase(path, L".aif")) return 1;
  if (EndsWithNoCase(path, L".aiff")) return 2;
  return 0;
}

bool IsSoundFileName(const std::wstring& path) { return SoundExtensionLength(path) != 0; }

// Takes off one extension only: "a.wav.aif" becomes "a.wav".
void StripSoundExtension(std::wstring& name) { name.resize(name.size() - SoundExtensionLength(name)); }

// Builds the name without its extension first, so that a number can still go between the two. An
// empty result means that every numbered name is taken.
std::wstring Sound::MakeFileName(const std::wstring& folder, bool withParentFolders) const {
  std::wstring base = GetName();
  StripSoundExtension(base);
  SanitizeFileName(base);
  if (base.empty()) base = L"Sound";
  // The extension follows, and "CON.wav" still opens the console device.
  AvoidReservedDeviceName(base);
  const std::wstring extension = NewSoundFileExtension();
  if (folder.empty()) return base + extension;

  // The walk goes from the nearest parent outwards and puts each name in front: "Kick" in "Drums"
  // in "Takes" gathers Drums first, then Takes before it. The project itself gives no level.
  if (withParentFolders) {
    // Names that sanitise to nothing ("..", "...") give no folder level.
    for (const DatabaseObject* up = GetParent(); up != nullptr && up->GetType() != ObjectType::Project;
         up = up->GetParent()) {
      std::wstring part = up->GetName();
      SanitizeFileName(part);
      AvoidReservedDeviceName(part);
      if (!part.empty()) base = JoinPath(part, base);
    }
  }
  const std::wstring full = JoinPath(folder, base);
  std::wstring name = full + extension;
  // The plain name is tried first, then Kick_0001.wav and so on. A relative name is returned
  // without a look at the disk.
  for (int n = 1; IsAbsolutePath(name) && FileExists(name); ++n) {
    // Reached with n at 10000 only after _9999 was found to exist.
    if (n > kMaxNumberedName) return {};
    wchar_t number[8];
    std::swprintf(number, sizeof number / sizeof number[0], L"_%04d", n);
    name = full + number + extension;
  }
  return name;
}

// The sound takes its name from the file, except when the path is cleared, which leaves the name
// alone. The content counts as dirty until LoadFile, or a save to the sound's own file, resets the
// flag.
void Sound::SetFilePath(LockToken& token, const std::wstring& path) {
  if (path == filePath_) return;
  // Must be worked out before filePath_ is overwritten; true only when the sound gains its first
  // path or loses its path.
  const bool emptiness = path.empty() != filePath_.empty();
  filePath_ = path;
  if (!path.empty()) {
    std::wstring name = GetFileNamePart(path);
    StripSoundExtension(name);
    SetName(token, name);
  }
  MarkModified(token, true);
  SetContentDirtyFlag(true);
  if (emptiness) ModifiedChanged.Emit();
  Changed.Emit();
  ModelSignals::Emit(&ModelSignals::MediaPathChanged);
}

// Paths are compared exactly, letter case included, and the first match wins. An empty path finds
// the first sound that has no file.
Sound* DatabaseObject::FindSoundByFilePath(const std::wstring& path) const {
  for (DatabaseObject* o = FindFirst(ObjectType::Sound); o != nullptr; o = FindNext(this, o)) {
    auto* sound = static_cast<Sound*>(o);
    if (sound->GetFilePath() == path) return sound;
  }
  return nullptr;
}
