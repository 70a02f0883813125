/*
 * Moves the velocity values between their struct and one ini section by walking a shared field
 * table, so loading and saving use the same keys.
 */
#include "dialogs/edit/velocity_settings.h"

#include <algorithm>

#include "core/setup/ini_file.h"
#include "core/setup/setup_value_forms.h"

namespace {

constexpr const char* kAdjustVelocitiesSection = "AdjustVelocities1";

}  // namespace

void VelocitySettings::Load(IniFile& file) {
  if (const auto on = ReadSetupBool(file, kAdjustVelocitiesSection, "Clipboard")) clipboard = *on;
  // A stored Strength2 of 250 becomes 100, and a Velocity1 of 0 becomes 1.
  for (const VelocityField& field : kVelocityFields)
    if (const auto number = ReadSetupNumber(file, kAdjustVelocitiesSection, field.key))
      this->*field.member = std::clamp(*number, field.minimum, field.maximum);
}

// Numbers are written as they stand; only Load clamps.
void VelocitySettings::Save(IniFile& file) const {
  WriteSetupBool(file, kAdjustVelocitiesSection, "Clipboard", clipboard);
  for (const VelocityField& field : kVelocityFields) file.SetInt(kAdjustVelocitiesSection, field.key, this->*field.member);
}
