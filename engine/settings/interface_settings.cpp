/*
 * Stores an interface name by index; an empty name past the end grows the list yet returns false.
 */
#include "engine/settings/interface_settings.h"

bool InterfaceSettings::SetAudioInterface(std::size_t index, const std::wstring& name) {
  if (audioInterfaces.size() < index + 1) audioInterfaces.resize(index + 1);
  if (audioInterfaces[index] == name) return false;
  audioInterfaces[index] = name;
  return true;
}
