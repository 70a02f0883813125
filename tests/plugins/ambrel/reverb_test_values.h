#pragma once

#include <array>
#include <initializer_list>
#include <utility>

#include "plugins/ambrel/dsp/reverb_factory_bank.h"

// A program's 35 values with some of them changed.
using ReverbValues = std::array<float, kReverbParameterCount>;

inline ReverbValues ProgramValues(int program, std::initializer_list<std::pair<int, float>> changes = {}) {
  ReverbValues values;
  for (int i = 0; i < kReverbParameterCount; ++i) values[i] = kReverbFactoryPrograms[program].values[i];
  for (const auto& [index, value] : changes) values[index] = value;
  return values;
}
