#pragma once
// A 24-bit BMP picture file of one grey, for the tests of everything that
// loads picture files.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarvik_test {

inline void WriteSolidBmpFile(const std::wstring& path, int side, std::uint8_t grey) {
  const int rowBytes = (side * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> bytes(54 + static_cast<std::size_t>(rowBytes * side), grey);
  auto put = [&](std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
      bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put(0, 'B' | 'M' << 8, 2);
  put(2, static_cast<std::uint32_t>(bytes.size()), 4);
  put(6, 0, 4);
  put(10, 54, 4);   // pixels after the two headers
  put(14, 40, 4);   // info header size
  put(18, static_cast<std::uint32_t>(side), 4);
  put(22, static_cast<std::uint32_t>(side), 4);
  put(26, 1, 2);    // planes
  put(28, 24, 2);   // bits per pixel
  for (std::size_t at = 30; at < 54; ++at) bytes[at] = 0;
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tarvik_test
