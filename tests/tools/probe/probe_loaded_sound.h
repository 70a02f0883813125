#pragma once
// A sound loaded from a file for the probe program, with the cache and the
// lock it needs.

#include <string>

#include "core/files/file_status.h"
#include "core/project_lock.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"

struct LoadedSound {
  explicit LoadedSound(const std::wstring& path) {
    cache.StartUp(L"", false);
    InstallStandardSoundFormats();
    sound = new Sound(token);
    sound->SetFilePath(token, path);
    status = sound->LoadFile(token);
  }
  ~LoadedSound() { sound->Delete(token); }
  bool Usable() const { return Succeeded(status) || status == kFileCutShort; }

  SampleBlockCache cache;
  ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
  Sound* sound = nullptr;
  FileStatus status = kFileOk;
};
