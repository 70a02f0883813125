#pragma once
// The default texts compiled into the program: one record per catalogue
// entry. The id is category << 16 | index; the key is the dotted name by
// which the markdown guide addresses the entry.

#include <cstddef>
#include <cstdint>

struct TextRecord {
  std::uint32_t id;
  const char* key;          // UTF-8, unique
  const char* defaultText;  // UTF-8, or nullptr for none
};

inline constexpr std::size_t kTextTableSize = 1281;
extern const TextRecord kTextTable[kTextTableSize];

inline constexpr std::uint32_t TextCategoryOf(std::uint32_t id) { return id >> 16; }
