#pragma once
// The [Interfaces] section of the setup file: the MIDI and audio interfaces
// of InterfaceSettings.

class IniFile;
struct InterfaceSettings;

// Counts read from the file are cut to these, so a damaged or hostile file
// cannot make the lists huge.
constexpr int kMaxMidiPortEntries = 256;
constexpr int kMaxAudioInterfaceEntries = 64;

// True when at least one count or value of the section was present and taken.
bool LoadInterfaceSettings(IniFile& setup, InterfaceSettings& settings);
void SaveInterfaceSettings(IniFile& setup, const InterfaceSettings& settings);
