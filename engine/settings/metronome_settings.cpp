#include "engine/settings/metronome_settings.h"

bool MetronomeSettings::SetMidiInterfaceId(const std::wstring& name) {
  if (midiInterfaceId == name) return false;
  midiInterfaceId = name;
  return true;
}

bool MetronomeSettings::SetSoundFolder(const std::wstring& path) {
  if (soundFolder == path) return false;
  soundFolder = path;
  return true;
}
