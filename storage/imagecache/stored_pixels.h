#pragma once
// The pixel rows of a bitmap as the image cache stores them: top row first,
// each row width x (bits / 8) bytes with no padding, the whole compressed as
// one zlib stream. Rows read back from a database are outside data: every
// figure is checked before anything is made.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gui/bitmap/bitmap.h"

// The compressed rows of a 24- or 32-bit bitmap; nothing for any other
// bitmap or when compression fails or exceeds 2^31 - 1 bytes.
std::optional<std::vector<std::uint8_t>> PackPixelRows(Bitmap& bitmap);

// A bitmap of the size and depth (32 bits with alpha) from compressed rows;
// empty unless both sides are above 0, the picture holds no more than the
// decoders' pixel limit, the depth is 24 or 32 and the data inflates to
// exactly the rows.
Bitmap UnpackPixelRows(std::int64_t width, std::int64_t height, std::int64_t bitsPerPixel,
                       std::span<const std::uint8_t> data);
