#pragma once

#include <cstddef>

// Program names as plug-ins keep them: at most 24 characters and a zero.
inline constexpr int kProgramNameSize = 25;

// Reads the program records of an image of a VST bank file (big-endian: a
// 156-byte bank header, then one record per program: 56 bytes of header and
// name, then its parameter values) into `names` (programCount names of
// kProgramNameSize bytes) and `values` (programCount rows of parameterCount
// floats). A record with fewer values leaves the rest of its row alone.
// Answers false, changing nothing, when the image is too short for
// programCount records or a record claims more values than parameterCount or
// than the image holds.
bool ReadBankPrograms(const unsigned char* image, std::size_t size, int programCount, int parameterCount,
                      char* names, float* values);
