#pragma once
// The test driver's own coding of samples in the ASIO sample types, written
// from the types' definitions rather than from the program's tables, so
// that the tests judge the program's conversions by it.

#include <cstdint>

// Bytes of one sample of a type (4 for types the driver does not know).
std::int32_t TestDriverSampleBytes(std::int32_t type);
// One sample of a type from a value in [-1, 1), and back.
void EncodeTestDriverSample(std::int32_t type, double value, std::uint8_t* out);
double DecodeTestDriverSample(std::int32_t type, const std::uint8_t* in);
