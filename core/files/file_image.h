#pragma once
// What a look ahead read from a file: its size and last-write time when it
// was read, and the byte ranges read, at their offsets. A file handle can
// record its reads into one and later serve the same reads from it.

#include <cstdint>
#include <vector>

class FileImage {
 public:
  // More than this is not recorded: the reads beyond it go to the file.
  static constexpr std::uint64_t kMaxBytes = 1 << 20;

  std::uint64_t size = 0;
  std::uint64_t writeTime = 0;

  // Keeps a copy of bytes read at offset, unless that would pass kMaxBytes.
  void Add(std::uint64_t offset, const void* bytes, std::uint32_t count);
  // The count bytes at offset when one recorded read holds them all, else
  // null.
  const std::uint8_t* Find(std::uint64_t offset, std::uint32_t count) const;

 private:
  struct Piece {
    std::uint64_t offset;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Piece> pieces_;
  std::uint64_t held_ = 0;
};
