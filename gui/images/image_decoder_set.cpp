/*
 * Picks a decoder by a picture's first bytes and turns its failures into a plain false. Decode
 * detects the format, gets the matching decoder from DecoderFor, which keeps it for later
 * pictures, and empties the bitmap unless the decode succeeded.
 */
#include "gui/images/image_decoder_set.h"

#include <cstring>

#include "gui/bitmap/bitmap.h"
#include "gui/images/bmp_decoder.h"
#include "gui/images/gif_decoder.h"
#include "gui/images/jpeg_decoder.h"
#include "gui/images/png_decoder.h"

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

PictureFormat DetectPictureFormat(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr || length < 4) return PictureFormat::kNone;
  if (bytes[0] == 'B' && bytes[1] == 'M') return PictureFormat::kBmp;
  if (bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F') return PictureFormat::kGif;
  if (bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return PictureFormat::kJpeg;
  // With 4 to 7 bytes only that much of the signature is compared, so a cut-off PNG is still
  // recognised as one.
  const std::size_t compared = length < 8 ? length : 8;
  if (std::memcmp(bytes, kPngSignature, compared) == 0) return PictureFormat::kPng;
  return PictureFormat::kNone;
}

ImageDecoderSet::ImageDecoderSet() = default;
ImageDecoderSet::~ImageDecoderSet() = default;

ImageDecoder& ImageDecoderSet::DecoderFor(PictureFormat format) {
  // The format is the array index. kNone is -1 and would fall outside the array, so Decode tests
  // for it before calling.
  auto& slot = decoders_[static_cast<std::size_t>(format)];
  if (!slot) {
    switch (format) {
      case PictureFormat::kBmp:
        slot = std::make_unique<BmpDecoder>();
        break;
      case PictureFormat::kGif:
        slot = std::make_unique<GifDecoder>();
        break;
      case PictureFormat::kJpeg:
        slot = std::make_unique<JpegDecoder>();
        break;
      case PictureFormat::kPng:
      case PictureFormat::kNone:
        slot = std::make_unique<PngDecoder>();
        break;
    }
  }
  return *slot;
}

bool ImageDecoderSet::Decode(Bitmap& bitmap, const std::uint8_t* bytes, std::size_t length) noexcept {
  const PictureFormat format = DetectPictureFormat(bytes, length);
  bool decoded = false;
  if (format != PictureFormat::kNone) {
    try {
      // Making the decoder is inside the try as well, because an exception leaving this noexcept
      // function would end the program.
      decoded = DecoderFor(format).Decode(bitmap, bytes, length);
    } catch (...) {
      decoded = false;
    }
  }
  // A decoder can fail after the bitmap was made and partly filled, so the half-finished picture
  // is dropped here. An unknown format also empties the bitmap.
  if (!decoded) bitmap.DeleteHandle();
  return decoded;
}
