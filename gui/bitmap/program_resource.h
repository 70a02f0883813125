#pragma once
// Built-in binary resources (RCDATA) of the program's executable.

#include <cstdint>
#include <vector>

// A copy of the bytes of the RCDATA resource with that id; empty when the
// program has none (always in the host tree).
std::vector<std::uint8_t> LoadProgramResourceBytes(std::uint32_t id);
