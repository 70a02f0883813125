#pragma once
// The metronome's click sounds at the engine's rate: the numbered click
// files of the sound folder, or else the built-in click.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/streams/click_samples.h"

class MetronomeSounds {
 public:
  // Makes one click from a file at a rate; null when the file is unusable.
  using PrepareClick = std::function<SharedClickSamples(const std::wstring& path, std::int32_t rate)>;

  // Replaces the clicks: every usable numbered click file of `folder` in
  // order, or, when none is usable, the built-in click from its resource
  // bytes (none at all when they hold no sample).
  void Load(const std::wstring& folder, std::int32_t rate, const PrepareClick& prepare,
            const std::vector<std::uint8_t>& builtInClickBytes);

  const std::vector<SharedClickSamples>& Clicks() const noexcept { return clicks_; }
  const std::wstring& Folder() const noexcept { return folder_; }
  std::int32_t Rate() const noexcept { return rate_; }

 private:
  std::vector<SharedClickSamples> clicks_;
  std::wstring folder_;
  std::int32_t rate_ = 0;
};
