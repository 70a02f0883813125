#pragma once
// Whole-buffer compression to and from a bare zlib stream (two-byte header,
// deflate data, Adler-32), as kept in plug-in state, presets and the image
// caches. Nothing is added to the stream: whoever stores compressed data
// stores the uncompressed length beside it and passes it back as the
// capacity when decompressing.

#include <cstdint>
#include <memory>

class ZlibCompressor {
 public:
  // zlib's default level (6).
  static constexpr int kDefaultLevel = -1;

  explicit ZlibCompressor(int level = kDefaultLevel) : level_(level) {}

  // Compresses size bytes of data in one pass. On success Output() and
  // CompressedSize() describe the new stream; on failure they still
  // describe the previous one.
  bool Compress(const void* data, std::uint64_t size);

  const std::uint8_t* Output() const { return output_.get(); }
  std::uint64_t CompressedSize() const { return compressedSize_; }

 private:
  int level_;
  std::unique_ptr<std::uint8_t[]> output_;
  std::uint64_t compressedSize_ = 0;
};

// Inflates a whole zlib stream into destination. size holds the capacity on
// entry and the number of bytes produced on success. Fails when the stream
// is damaged, its checksum is wrong or it needs more room than the capacity.
bool ZlibDecompress(const void* source, std::uint32_t sourceSize, void* destination, std::uint32_t* size);
