/*
 * Moves pixel rows through one contiguous, unpadded buffer in both directions, so the stored bytes
 * do not depend on how the bitmap lays out its rows in memory. Packing compresses that buffer;
 * unpacking inflates into a buffer of exactly the expected size and creates the bitmap only once
 * the byte count matches. The stream holds no width, height or depth, so the caller must keep them
 * beside it.
 */
#include "storage/imagecache/stored_pixels.h"

#include <cstring>
#include <limits>

#include "core/compression/zlib_compressor.h"
#include "gui/images/image_decoder.h"

namespace {

constexpr std::uint64_t kLargestBlob = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::optional<std::vector<std::uint8_t>> PackPixelRows(Bitmap& bitmap) {
  std::uint8_t* const* rows = bitmap.GetRows();
  if (rows == nullptr || (bitmap.bitsPerPixel != 24 && bitmap.bitsPerPixel != 32)) return std::nullopt;
  // A 3 x 2 bitmap of 24 bits has 9-byte rows and packs 18 bytes, its second row starting at byte
  // 9.
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.bitsPerPixel / 8);
  std::vector<std::uint8_t> packed(rowBytes * static_cast<std::size_t>(bitmap.height));
  for (int y = 0; y < bitmap.height; ++y) std::memcpy(packed.data() + rowBytes * static_cast<std::size_t>(y), rows[y], rowBytes);
  ZlibCompressor compressor;
  if (!compressor.Compress(packed.data(), packed.size()) || compressor.CompressedSize() > kLargestBlob)
    return std::nullopt;
  return std::vector<std::uint8_t>(compressor.Output(), compressor.Output() + compressor.CompressedSize());
}

Bitmap UnpackPixelRows(std::int64_t width, std::int64_t height, std::int64_t bitsPerPixel,
                       std::span<const std::uint8_t> data) {
  Bitmap bitmap;
  if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return bitmap;
  // Each side is bounded before the two are multiplied, because sides of 2^40 read from a row
  // would overflow the 64-bit product.
  if (width > kMaxDecodedPixels || height > kMaxDecodedPixels || width * height > kMaxDecodedPixels) return bitmap;
  if (data.size() > kLargestBlob) return bitmap;
  const std::size_t rowBytes = static_cast<std::size_t>(width * (bitsPerPixel / 8));
  const std::size_t total = rowBytes * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> rows(total);
  // Goes in as the room in the buffer and comes back as the bytes inflated, so a stream that ends
  // early is refused too.
  std::uint32_t produced = static_cast<std::uint32_t>(total);
  if (!ZlibDecompress(data.data(), static_cast<std::uint32_t>(data.size()), rows.data(), &produced) ||
      produced != total)
    return bitmap;
  bitmap.Create({static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)}, static_cast<int>(bitsPerPixel),
                bitsPerPixel == 32);
  std::uint8_t* const* target = bitmap.GetRows();
  if (target == nullptr) return bitmap;
  for (std::int64_t y = 0; y < height; ++y)
    std::memcpy(target[y], rows.data() + rowBytes * static_cast<std::size_t>(y), rowBytes);
  return bitmap;
}
