#pragma once

#include <cstddef>

#include "plugins/ambrel/dsp/reverb_parameters.h"

// The factory programs, generated at build time from factory_programs.txt:
// the bank image the plug-in loads its programs from, and the same programs
// as a table (names in UTF-8).
struct ReverbFactoryProgram {
  const char* name;
  float values[kReverbParameterCount];
};

inline constexpr std::size_t kReverbFactoryBankSize = 156 + kReverbProgramCount * (56 + 4 * kReverbParameterCount);

extern const unsigned char kReverbFactoryBank[kReverbFactoryBankSize];
extern const ReverbFactoryProgram kReverbFactoryPrograms[kReverbProgramCount];
