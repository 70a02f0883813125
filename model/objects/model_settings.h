#pragma once
// Process-wide settings the object model reads: the undo limit
// ([Settings] SeqUndoLevels, 10 when the setup file has none; stored under
// the exclusive project lock) and the application's default sample rate.

#include <cstdint>

constexpr int kDefaultSeqUndoLevels = 10;
constexpr std::int32_t kFallbackSampleRate = 44100;

int SeqUndoLevels() noexcept;
void SetSeqUndoLevels(int levels) noexcept;

// The engine rate new sequences get; a rate below 1 is ignored.
std::int32_t DefaultSampleRate() noexcept;
void SetDefaultSampleRate(std::int32_t rate) noexcept;
