/*
 * Translates between band types, menu commands and parameter values. Type and command differ by a
 * fixed offset, and either one out of range falls back to type 0, the low shelf.
 */
#include "fxeditors/eq_band_commands.h"

#include "devices/hosting/hosted_device.h"
#include "gui/windows/menu_builder.h"

std::int32_t EqBandTypeToCommand(std::int32_t bandType) {
  return bandType >= 1 && bandType < kEqBandTypeCount ? kEqLowShelfCommand + bandType : kEqLowShelfCommand;
}

std::int32_t CommandToEqBandType(std::int32_t commandId) {
  return commandId > kEqLowShelfCommand && commandId <= kEqHighPassCommand ? commandId - kEqLowShelfCommand : 0;
}

// The factor keeps a value of 1.0 at type 15 instead of 16; it also puts 0.5 at 7.
std::int32_t EqBandTypeOfValue(float value) { return static_cast<std::int32_t>(value * 0.9999f * 16.0f); }

void BuildEqTypeMenu(MenuBuilder& menu, std::int32_t currentType, bool withDisable) {
  for (std::int32_t command = kEqLowShelfCommand; command <= kEqHighPassCommand; ++command) menu.AddItem(command);
  if (withDisable) {
    menu.AddSeparator();
    menu.AddItem(kEqDisableBandCommand);
  }
  menu.CheckItem(EqBandTypeToCommand(currentType), true);
}

// Each band has five parameters in a row, so band 2 is disabled through parameter 10 and typed
// through 11. Other commands change nothing.
void ApplyEqTypeCommand(HostedDevice& instance, std::int32_t band, std::int32_t command) {
  if (command == kEqDisableBandCommand)
    instance.SetParameter(5 * band, 0.0f);
  else if (command >= kEqLowShelfCommand && command <= kEqHighPassCommand)
    instance.SetParameter(5 * band + 1, EqBandTypeValue(CommandToEqBandType(command)));
}
