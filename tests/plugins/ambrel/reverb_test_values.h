#pragma once

#include <array>
#include <initializer_list>
#include <utility>

#include "plugins/ambrel/dsp/reverb_factory_bank.h"
#include "plugins/ambrel/dsp/reverb_parameters.h"

// A program's 35 values with some of them changed.
using ReverbValues = std::array<float, kReverbParameterCount>;

inline ReverbValues ProgramValues(int program, std::initializer_list<std::pair<int, float>> changes = {}) {
  ReverbValues values;
  for (int i = 0; i < kReverbParameterCount; ++i) values[i] = kReverbFactoryPrograms[program].values[i];
  for (const auto& [index, value] : changes) values[index] = value;
  return values;
}

// The largest, highest and longest room, whose walls reflect fully, with the
// sources and the microphones at opposite ends and no image dropped by the
// threshold: many taps lie near the end of the input line, where the block
// size decides which of them fit.
inline ReverbValues LongRoomValues() {
  return ProgramValues(0, {{kReverbRoomSize, 1.0f}, {kReverbRoomAspect, 1.0f}, {kReverbRoomHeight, 1.0f},
                           {kReverbWallReflection, 1.0f}, {kReverbThreshold, 0.0f}, {kReverbSource1Y, 1.0f},
                           {kReverbSource2Y, 1.0f}, {kReverbMicY, 0.0f}});
}
