#pragma once
// A chunk of a sound file that the readers do not interpret but keep with the
// sound, so that the writers put it back: its id, the type of the form or
// list that held it, and its bytes.

#include <cstdint>
#include <vector>

struct ForeignChunk {
  std::uint32_t id = 0;
  std::uint32_t parentType = 0;
  std::vector<std::uint8_t> bytes;
};
