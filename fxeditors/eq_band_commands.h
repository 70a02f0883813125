#pragma once
// The equaliser's band types and the commands of its band-type menus.

#include <cstdint>

class HostedDevice;
class MenuBuilder;

constexpr std::int32_t kEqLowShelfCommand = 33448;   // cmd.fenwa.loshelf, type 0
constexpr std::int32_t kEqHighPassCommand = 33454;   // cmd.fenwa.hipass, type 6
constexpr std::int32_t kEqDisableBandCommand = 33455;  // cmd.fenwa.disable
constexpr std::int32_t kEqBandTypeCount = 7;

// Types 1..6 give 33449..33454; 0 and every other value 33448.
std::int32_t EqBandTypeToCommand(std::int32_t bandType);
// 33449..33454 give 1..6; every other id (33448 and 33455 among them) 0.
std::int32_t CommandToEqBandType(std::int32_t commandId);
// The band type a Type parameter value stands for.
std::int32_t EqBandTypeOfValue(float value);
// The Type parameter value of a band type.
inline float EqBandTypeValue(std::int32_t bandType) { return static_cast<float>(bandType) / 15.0f; }
// Low shelf, high shelf and parametric bands have a gain; the others not.
inline bool EqBandTypeHasGain(std::int32_t bandType) { return bandType <= 2; }

// The band-type menu: the seven types with the current one checked, and
// with withDisable a separator and "Disable Band".
void BuildEqTypeMenu(MenuBuilder& menu, std::int32_t currentType, bool withDisable);
// Applies a command of that menu to a band: Disable switches it off, a type
// command sets its Type; 0 (no choice) changes nothing.
void ApplyEqTypeCommand(HostedDevice& instance, std::int32_t band, std::int32_t command);
