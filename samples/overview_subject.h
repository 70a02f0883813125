#pragma once
// What the cache's worker needs of a sound whose overview it reads from the
// sound's file. Sounds live in the object model above the sample library and
// implement this; the worker holds a watched reference to the sound's
// RefTarget and uses the subject only while that reference is set.

#include <cstdint>
#include <span>
#include <string>

#include "core/project_lock.h"

class RefTarget;
class SoundChannel;

class OverviewSubject {
 public:
  // The object the worker's watched reference points at.
  virtual RefTarget& OverviewTarget() noexcept = 0;
  virtual std::span<SoundChannel* const> OverviewChannels() const noexcept = 0;
  // Emits the sound's change signal.
  virtual void OverviewChanged() = 0;
  // Records [first, last) as changed and emits the data-changed signal; the
  // caller holds the project lock exclusively.
  virtual void OverviewDataChanged(std::int64_t first, std::int64_t last) = 0;
  // Whether the sound's file could be opened and read for the overview:
  // false when it could not, the sound is then to show as unavailable; true
  // when a file that could not be read was read again. The caller holds the
  // project lock shared (and the cache lock).
  virtual void OverviewFileReadable(bool readable) = 0;

 protected:
  ~OverviewSubject() = default;
};

// Where a finished overview of a sound file goes (the waveform cache, which
// lies above this library and installs itself). Called under the project
// lock and the cache lock.
using OverviewStore = bool (*)(const LockToken& token, const std::wstring& path, std::int64_t frames,
                               std::span<const SoundChannel* const> channels);
