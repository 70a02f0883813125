#pragma once
// Values the engine commands carry in their own units.

#include <cstdint>

// A play or audition gain in hundredths of a decibel as a factor; -48 dB
// is silence.
float PlayGain(std::int32_t hundredthsOfDb) noexcept;

// An integer parameter's value for a fraction of 2^31 (0x80000000 is the
// top of its range): count × fraction / (2^31 + 1) + minimum.
std::int32_t IntegerParameterValue(std::int32_t valueCount, std::int32_t minimum, std::uint32_t fraction) noexcept;
