#pragma once
// The common sequence of the picture decoders: take the bytes of a whole
// file held in memory, read the header, check the size, make the bitmap,
// read the pixels. Failures inside a decoder are thrown as
// ImageDecodeError; ImageDecoderSet turns every failure into false.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

class Bitmap;

// Pictures of more pixels than this are refused.
inline constexpr std::int64_t kMaxDecodedPixels = 9'999'999;

class ImageDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;

  // Runs SetSource, ReadHeader and, for a picture of 1 to kMaxDecodedPixels
  // pixels with both sides above 0, makes the bitmap and runs ReadPixels.
  // Close runs in every case. Throws what the steps throw.
  bool Decode(Bitmap& bitmap, const std::uint8_t* bytes, std::size_t length);

 protected:
  virtual bool SetSource(const std::uint8_t* bytes, std::size_t length);
  virtual void Close() {}
  virtual void ReadHeader() = 0;
  // The bitmap has width_ x height_ pixels of bitsPerPixel_ bits.
  virtual void ReadPixels(Bitmap& bitmap) = 0;

  // Copies count bytes from the read position and moves past them; false
  // (and nothing read) when fewer are left.
  bool Take(void* out, std::size_t count);
  bool Skip(std::size_t count);

  const std::uint8_t* position_ = nullptr;
  std::size_t remaining_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  int bitsPerPixel_ = 24;
};
