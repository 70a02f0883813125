#pragma once
// What the track dialogs' fields mean: the meter modes of the list, levels
// typed in dB and pan positions typed as text, each normalised the way the
// fields show them once the user leaves them.

#include <array>
#include <cstdint>
#include <string>

struct MeterMode {
  bool peak;
  bool rms;
  std::uint32_t textId;  // the mode's text in the catalogue
};

// Disabled, Peak, RMS, Peak + RMS: the list's order.
const std::array<MeterMode, 4>& MeterModes() noexcept;
// The entry of the list that shows the two meter flags.
int MeterModeIndex(bool peak, bool rms) noexcept;
// The flags of an entry; an index outside the list counts as Disabled.
MeterMode MeterModeAt(int index) noexcept;

// A level typed in dB as the track keeps it: hundredths of a dB, rounded
// half away from zero, held to silence (-48 dB) .. +12 dB.
int LevelFromDecibels(double decibels) noexcept;
// A pan position typed as text ("L30", "R", "C"), held to -100 .. 100.
int PanFromText(const std::wstring& text);
