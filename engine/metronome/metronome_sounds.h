#pragma once
// The metronome's click sounds at the engine's rate: the numbered click
// files of the sound folder, or else the built-in click.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "engine/streams/click_samples.h"

class MetronomeSounds {
 public:
  // Makes one click from a file at a rate; null when the file is unusable.
  using PrepareClick = std::function<SharedClickSamples(const std::wstring& path, std::int32_t rate)>;

  // The program's built-in click (raw 16-bit mono at 44,100 Hz), used when
  // no click file is usable.
  void SetBuiltInClick(std::vector<std::uint8_t> bytes) { builtInClick_ = std::move(bytes); }

  // Replaces the clicks: every usable numbered click file of `folder` in
  // order, prepared under the exclusive project lock and the sample-block
  // cache lock, or, when none is usable, the built-in click (none at all
  // without one).
  void Load(const std::wstring& folder, std::int32_t rate);
  // The same with the file preparation and the built-in click's bytes given.
  void Load(const std::wstring& folder, std::int32_t rate, const PrepareClick& prepare,
            const std::vector<std::uint8_t>& builtInClickBytes);

  // One click from a sound file: at most its first second, mono 16-bit, the
  // last 10 ms faded out when it was cut, resampled to `rate`. Empty when the
  // file cannot be read or holds no frame. The caller holds the project lock
  // exclusively.
  static ClickSamples PrepareSound(LockToken& token, const std::wstring& path, std::int32_t rate);

  const std::vector<SharedClickSamples>& Clicks() const noexcept { return clicks_; }
  const std::wstring& Folder() const noexcept { return folder_; }
  std::int32_t Rate() const noexcept { return rate_; }

 private:
  std::vector<SharedClickSamples> clicks_;
  std::wstring folder_;
  std::int32_t rate_ = 0;
  std::vector<std::uint8_t> builtInClick_;
};
