/*
 * Runs the fixed order of a decode and keeps the read position for the concrete decoders. Decode
 * calls the virtual steps in turn and makes the bitmap only once the size is accepted. Take and
 * Skip either move by the full count or change nothing.
 */
#include "gui/images/image_decoder.h"

#include <cstring>

#include "gui/bitmap/bitmap.h"

namespace {

// Runs the decoder's Close when the decode ends, however it ends.
template <class F>
class AtExit {
 public:
  explicit AtExit(F f) : f_(f) {}
  ~AtExit() { f_(); }
  // A copy would run the function a second time.
  AtExit(const AtExit&) = delete;
  AtExit& operator=(const AtExit&) = delete;

 private:
  F f_;
};

}  // namespace

bool ImageDecoder::SetSource(const std::uint8_t* bytes, std::size_t length) {
  // Only the pointer is kept, so the caller's bytes must stay valid until the decode ends.
  position_ = bytes;
  remaining_ = length;
  return true;
}

bool ImageDecoder::Take(void* out, std::size_t count) {
  if (count > remaining_) return false;
  std::memcpy(out, position_, count);
  position_ += count;
  remaining_ -= count;
  return true;
}

bool ImageDecoder::Skip(std::size_t count) {
  if (count > remaining_) return false;
  position_ += count;
  remaining_ -= count;
  return true;
}

bool ImageDecoder::Decode(Bitmap& bitmap, const std::uint8_t* bytes, std::size_t length) {
  width_ = 0;
  height_ = 0;
  bitsPerPixel_ = 24;
  if (!SetSource(bytes, length)) {
    // The guard does not exist yet, so a failed SetSource needs its own Close.
    Close();
    return false;
  }
  AtExit close([this] { Close(); });
  ReadHeader();
  // Each side on its own: two negative sides make a positive product.
  if (width_ <= 0 || height_ <= 0) return false;
  // The product is taken in 64 bits: 100000 x 100000 would not fit in 32.
  if (static_cast<std::int64_t>(width_) * height_ > kMaxDecodedPixels) return false;
  bitmap.Create({width_, height_}, bitsPerPixel_, bitsPerPixel_ == 32);
  if (bitmap.pixels == nullptr) return false;
  ReadPixels(bitmap);
  return true;
}
