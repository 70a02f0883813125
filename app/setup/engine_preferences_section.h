#pragma once
// The [Preferences] section of the setup file: EnginePreferences.

class IniFile;
struct EnginePreferences;

// True when at least one member changed.
bool LoadEnginePreferences(IniFile& setup, EnginePreferences& preferences);
void SaveEnginePreferences(IniFile& setup, const EnginePreferences& preferences);
