/*
 * Compresses a whole buffer into memory the compressor owns, and inflates a whole stream into
 * memory of the caller. Each direction makes one finishing zlib call, so the output must have
 * enough room from the start.
 */
#include "core/compression/zlib_compressor.h"

#include <zlib.h>

#include <limits>
#include <new>
#include <utility>

namespace {

// zlib counts its buffers in 32-bit units.
constexpr std::uint64_t kLargestPass = std::numeric_limits<uInt>::max();

}  // namespace

bool ZlibCompressor::Compress(const void* data, std::uint64_t size) {
  // Room for incompressible data: deflate's stored blocks, header and checksum.
  const std::uint64_t capacity = size + size / 1000 + 13;
  // size is tested by itself as well, because the capacity sum could wrap around for a huge size
  // and look small.
  if (size > kLargestPass || capacity > kLargestPass) return false;
  // The previous stream stays valid until the new one is complete.
  std::unique_ptr<std::uint8_t[]> output(new (std::nothrow) std::uint8_t[capacity]);
  if (!output) return false;

  z_stream stream{};
  if (deflateInit(&stream, level_) != Z_OK) return false;
  stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = output.get();
  stream.avail_out = static_cast<uInt>(capacity);
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
    deflateEnd(&stream);
    return false;
  }
  if (deflateEnd(&stream) != Z_OK) return false;
  // From here on pointers obtained earlier from Output() are invalid.
  output_ = std::move(output);
  compressedSize_ = stream.total_out;
  return true;
}

bool ZlibDecompress(const void* source, std::uint32_t sourceSize, void* destination, std::uint32_t* size) {
  z_stream stream{};
  stream.next_in = static_cast<Bytef*>(const_cast<void*>(source));
  stream.avail_in = sourceSize;
  if (inflateInit2(&stream, MAX_WBITS) != Z_OK) return false;
  stream.next_out = static_cast<Bytef*>(destination);
  stream.avail_out = *size;
  const int result = inflate(&stream, Z_FINISH);
  const auto produced = static_cast<std::uint32_t>(stream.total_out);
  inflateEnd(&stream);
  // Any other result, such as a full destination, leaves *size as it was, though part of the
  // destination may already be written.
  if (result != Z_STREAM_END) return false;
  *size = produced;
  return true;
}
