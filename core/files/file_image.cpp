/*
 * Keeps each recorded read as a separate piece in order of arrival, without merging neighbours.
 */
#include "core/files/file_image.h"

void FileImage::Add(std::uint64_t offset, const void* bytes, std::uint32_t count) {
  if (count == 0 || held_ + count > kMaxBytes) return;
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  pieces_.push_back({offset, std::vector<std::uint8_t>(from, from + count)});
  held_ += count;
}

const std::uint8_t* FileImage::Find(std::uint64_t offset, std::uint32_t count) const {
  // A reader reads a header in file order: the latest pieces come last.
  for (auto piece = pieces_.rbegin(); piece != pieces_.rend(); ++piece) {
    // The first test keeps the unsigned subtraction from wrapping. A piece of 50 bytes at 100
    // covers 30 bytes at 120, as 20 + 30 <= 50.
    if (offset >= piece->offset && offset - piece->offset + count <= piece->bytes.size())
      return piece->bytes.data() + (offset - piece->offset);
  }
  return nullptr;
}
