#pragma once
// The Adjust Velocities dialog's values, kept in the setup section
// AdjustVelocities1: the Clipboard option and, for attack and release,
// the target velocity, the strength toward it, an offset and the share of
// a random velocity, each with the one range its loader, edit and knob use.

#include <array>
#include <cstdint>

class IniFile;

struct VelocitySettings {
  bool clipboard = false;
  std::int32_t velocity1 = 100;
  std::int32_t velocity2 = 64;
  std::int32_t strength1 = 0;
  std::int32_t strength2 = 0;
  std::int32_t offset1 = 0;
  std::int32_t offset2 = 0;
  std::int32_t randomize1 = 0;
  std::int32_t randomize2 = 0;

  // Missing or unreadable keys keep their value; numbers are held to their
  // field's range; Clipboard is on only for "1".
  void Load(IniFile& file);
  // Clipboard, then the eight numbers in field order.
  void Save(IniFile& file) const;
};

struct VelocityField {
  const char* key;
  std::int32_t VelocitySettings::*member;
  std::int32_t minimum;
  std::int32_t maximum;
  std::int32_t defaultValue;
  int editId;
  int knobId;
};

inline constexpr std::array<VelocityField, 8> kVelocityFields{{
    {"Velocity1", &VelocitySettings::velocity1, 1, 127, 100, 2899, 2900},
    {"Velocity2", &VelocitySettings::velocity2, 0, 127, 64, 2902, 2903},
    {"Strength1", &VelocitySettings::strength1, -100, 100, 0, 2893, 2894},
    {"Strength2", &VelocitySettings::strength2, -100, 100, 0, 2896, 2897},
    {"Offset1", &VelocitySettings::offset1, -127, 127, 0, 2879, 2880},
    {"Offset2", &VelocitySettings::offset2, -127, 127, 0, 2882, 2883},
    {"Randomize1", &VelocitySettings::randomize1, 0, 100, 0, 2886, 2887},
    {"Randomize2", &VelocitySettings::randomize2, 0, 100, 0, 2889, 2890},
}};
