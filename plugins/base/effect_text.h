#pragma once

#include <cstddef>

// Texts a plug-in writes into host buffers. The interface's nominal limits
// (8 characters for parameter texts) are too small for real names and hosts
// give more room in practice; these bounds are what this layer writes at
// most, terminating zero included.
constexpr std::size_t kParameterTextCapacity = 32;
constexpr std::size_t kProgramNameCapacity = 25;
constexpr std::size_t kEffectNameCapacity = 32;
constexpr std::size_t kVendorTextCapacity = 64;

// Copies at most capacity - 1 characters of source into target and always
// terminates it; a null source gives an empty text. Does nothing for a null
// target or a zero capacity.
void CopyText(char* target, const char* source, std::size_t capacity);
