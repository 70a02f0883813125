#pragma once
// The [Metronome] section of the setup file: the sixteen keys of
// MetronomeSettings.

#include <optional>
#include <string_view>

class IniFile;
struct MetronomeSettings;
struct PlaceholderFolders;

// True when at least one member changed.
bool LoadMetronomeSettings(IniFile& setup, const PlaceholderFolders& folders, MetronomeSettings& settings);
void SaveMetronomeSettings(IniFile& setup, const PlaceholderFolders& folders, const MetronomeSettings& settings);

// A gain in decibels ("%lg") as hundredths of a decibel, rounded half away
// from zero, clamped to the metronome's range; 0 for a value that is not
// finite or does not fit 32 bits. Nothing when the text holds no number.
std::optional<int> ParseMetronomeGain(std::string_view text);
