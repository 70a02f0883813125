#include "gui/images/bmp_decoder.h"

#include <cstring>

#include "gui/bitmap/bitmap.h"
#include "gui/bitmap/dib_memory.h"

namespace {

constexpr char kUnsupported[] = "Unsupported BMP format";
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool HasPalette(int bits) { return bits == 1 || bits == 4 || bits == 8; }

}  // namespace

void BmpDecoder::ReadHeader() {
  std::uint8_t fileHeader[kFileHeaderSize];
  if (!Take(fileHeader, sizeof fileHeader) || fileHeader[0] != 'B' || fileHeader[1] != 'M')
    throw ImageDecodeError(kUnsupported);
  std::uint8_t info[kInfoHeaderSize];
  if (!Take(info, sizeof info)) throw ImageDecodeError(kUnsupported);
  const std::uint32_t infoSize = U32(info);
  fileBitsPerPixel_ = U16(info + 14);
  const std::uint32_t compression = U32(info + 16);
  if (infoSize < kInfoHeaderSize || compression != 0) throw ImageDecodeError(kUnsupported);
  // Only the depths there is a conversion for; anything else would pass
  // with its pixels never written.
  if (!HasPalette(fileBitsPerPixel_) && fileBitsPerPixel_ != 16 && fileBitsPerPixel_ != 24)
    throw ImageDecodeError(kUnsupported);
  width_ = static_cast<std::int32_t>(U32(info + 4));
  height_ = static_cast<std::int32_t>(U32(info + 8));
  bitsPerPixel_ = 24;
  if (!Skip(infoSize - kInfoHeaderSize)) throw ImageDecodeError(kUnsupported);
  if (HasPalette(fileBitsPerPixel_)) ReadPalette(U32(info + 32));
}

void BmpDecoder::ReadPalette(std::uint32_t colorsUsed) {
  const std::uint32_t most = 1u << fileBitsPerPixel_;
  // A palette larger than the depth can index is refused, not read past the
  // table's end.
  if (colorsUsed > most) throw ImageDecodeError(kUnsupported);
  const std::uint32_t count = colorsUsed == 0 ? most : colorsUsed;
  palette_.fill(0);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t entry[4];
    if (!Take(entry, sizeof entry)) throw ImageDecodeError(kUnsupported);
    palette_[i] = static_cast<std::uint32_t>(entry[0]) | static_cast<std::uint32_t>(entry[1]) << 8 |
                  static_cast<std::uint32_t>(entry[2]) << 16 | 0xFF000000u;
  }
}

void BmpDecoder::ReadPixels(Bitmap& bitmap) {
  const std::int64_t fileStride = DibStride(width_, fileBitsPerPixel_);
  // Rows the file does not hold in full are refused before anything is read.
  if (static_cast<std::uint64_t>(fileStride) * static_cast<std::uint64_t>(height_) > remaining_)
    throw ImageDecodeError(kUnsupported);
  std::uint8_t* const* rows = bitmap.GetRows();
  for (int fileRow = 0; fileRow < height_; ++fileRow) {
    const std::uint8_t* in = position_;
    std::uint8_t* out = rows[height_ - 1 - fileRow];
    for (int x = 0; x < width_; ++x, out += 3) {
      std::uint32_t color = 0;
      switch (fileBitsPerPixel_) {
        case 1:
          color = palette_[(in[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          color = palette_[(in[x >> 1] >> ((x & 1) != 0 ? 0 : 4)) & 0x0F];
          break;
        case 8:
          color = palette_[in[x]];
          break;
        case 16: {
          const std::uint32_t v = U16(in + x * 2);
          color = ((v << 3) & 0xF8) | ((v >> 2) & 0xF8) << 8 | ((v >> 7) & 0xF8) << 16;
          break;
        }
        default:
          color = static_cast<std::uint32_t>(in[x * 3]) | static_cast<std::uint32_t>(in[x * 3 + 1]) << 8 |
                  static_cast<std::uint32_t>(in[x * 3 + 2]) << 16;
          break;
      }
      out[0] = static_cast<std::uint8_t>(color);
      out[1] = static_cast<std::uint8_t>(color >> 8);
      out[2] = static_cast<std::uint8_t>(color >> 16);
    }
    Skip(static_cast<std::size_t>(fileStride));
  }
}
