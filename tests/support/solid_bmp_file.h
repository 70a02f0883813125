#pragma once
// 24-bit BMP picture files of greys, for the tests of everything that
// loads picture files.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarvik_test {

// A 24-bit BMP picture file whose pixel (x, y), y from the top, has the
// grey grey(x, y).
template <class Grey>
inline void WriteGreyBmpFile(const std::wstring& path, int width, int height, Grey grey) {
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> bytes(54 + static_cast<std::size_t>(rowBytes * height), 0);
  auto put = [&](std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
      bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put(0, 'B' | 'M' << 8, 2);
  put(2, static_cast<std::uint32_t>(bytes.size()), 4);
  put(10, 54, 4);   // pixels after the two headers
  put(14, 40, 4);   // info header size
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);    // planes
  put(28, 24, 2);   // bits per pixel
  // Rows bottom up.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < 3; ++k)
        bytes[54 + static_cast<std::size_t>((height - 1 - y) * rowBytes + 3 * x + k)] =
            static_cast<std::uint8_t>(grey(x, y));
  std::ofstream out(std::filesystem::path(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteSolidBmpFile(const std::wstring& path, int side, std::uint8_t grey) {
  WriteGreyBmpFile(path, side, side, [grey](int, int) { return grey; });
}

}  // namespace tarvik_test
