#pragma once
// Hand-made BMP files for the reader's header and size checks.

#include <cstdint>
#include <vector>

struct BmpSpec {
  std::int32_t width = 2;
  std::int32_t height = 2;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  std::uint32_t paletteEntries = 0;  // entries actually written
  std::uint32_t infoSize = 40;
  std::int64_t pixelBytes = -1;      // -1: as many as the rows need
  std::uint8_t fill = 0;             // value of every pixel byte
};

inline std::vector<std::uint8_t> MakeBmp(const BmpSpec& s) {
  std::vector<std::uint8_t> out;
  const auto u16 = [&out](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const std::int64_t stride = ((static_cast<std::int64_t>(s.width < 0 ? -s.width : s.width) * s.bits + 7) / 8 + 3) / 4 * 4;
  const std::int64_t rows = s.height < 0 ? -static_cast<std::int64_t>(s.height) : s.height;
  const std::int64_t pixels = s.pixelBytes >= 0 ? s.pixelBytes : stride * rows;
  out.push_back('B');
  out.push_back('M');
  u32(0);  // file size (not read)
  u32(0);
  u32(14 + s.infoSize + s.paletteEntries * 4);
  u32(s.infoSize);
  u32(static_cast<std::uint32_t>(s.width));
  u32(static_cast<std::uint32_t>(s.height));
  u16(1);
  u16(s.bits);
  u32(s.compression);
  u32(static_cast<std::uint32_t>(pixels));
  u32(2835);
  u32(2835);
  u32(s.colorsUsed);
  u32(0);
  for (std::uint32_t i = 40; i < s.infoSize; ++i) out.push_back(0);
  for (std::uint32_t i = 0; i < s.paletteEntries; ++i) {
    // Entry i: blue i, green 2i, red 3i.
    out.push_back(static_cast<std::uint8_t>(i));
    out.push_back(static_cast<std::uint8_t>(i * 2));
    out.push_back(static_cast<std::uint8_t>(i * 3));
    out.push_back(0);
  }
  out.insert(out.end(), static_cast<std::size_t>(pixels), s.fill);
  return out;
}
