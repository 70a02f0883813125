/*
 * Keeps at most one entry per file, holding the sound only weakly so that the list never prolongs
 * its life.
 */
#include "model/project/recorded_files.h"

#include <algorithm>
#include <utility>

#include "core/files/path_identity.h"

void RecordedFiles::Remember(const std::wstring& path, std::weak_ptr<const void> soundLifetime) {
  // A file recorded again follows the new sound only; the old entry could report it as gone.
  Forget(path);
  entries_.push_back({path, std::move(soundLifetime)});
}

std::vector<std::wstring> RecordedFiles::FilesOfGoneSounds() const {
  std::vector<std::wstring> gone;
  for (const Entry& entry : entries_)
    if (entry.sound.expired()) gone.push_back(entry.path);
  return gone;
}

void RecordedFiles::Forget(const std::wstring& path) {
  std::erase_if(entries_, [&](const Entry& entry) { return IsSamePath(entry.path, path); });
}
