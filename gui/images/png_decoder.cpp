#include "gui/images/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/bitmap/bitmap.h"

// libpng reports fatal errors through the error routine, which must not
// return: it keeps the library's message and jumps back to the guard around
// the library call; the failure is thrown from there, outside the library.
struct PngDecoder::Library {
  png_structp read = nullptr;
  png_infop info = nullptr;
  PngDecoder* decoder = nullptr;
  char message[128] = {};
  png_bytepp rows = nullptr;
};

namespace {

using Library = PngDecoder::Library;

[[noreturn]] void KeepMessageAndJump(png_structp read, png_const_charp message) {
  auto* lib = static_cast<Library*>(png_get_error_ptr(read));
  std::snprintf(lib->message, sizeof lib->message, "%s", message != nullptr ? message : "libpng error");
  png_longjmp(read, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Runs step inside the error guard; false when libpng failed. Nothing with a
// destructor lives in this frame.
bool Guarded(Library& lib, void (*step)(Library&)) {
  if (setjmp(png_jmpbuf(lib.read)) != 0) return false;
  step(lib);
  return true;
}

}  // namespace

PngDecoder::PngDecoder() : library_(std::make_unique<Library>()) { library_->decoder = this; }

PngDecoder::~PngDecoder() { Close(); }

bool PngDecoder::SetSource(const std::uint8_t* bytes, std::size_t length) {
  ImageDecoder::SetSource(bytes, length);
  Close();
  Library& lib = *library_;
  lib.message[0] = '\0';
  lib.read = png_create_read_struct(PNG_LIBPNG_VER_STRING, &lib, &KeepMessageAndJump, &IgnoreWarning);
  if (lib.read == nullptr) throw ImageDecodeError("png_create_read_struct failed");
  lib.info = png_create_info_struct(lib.read);
  if (lib.info == nullptr) throw ImageDecodeError("png_create_info_struct failed");
  png_set_read_fn(lib.read, &lib, [](png_structp read, png_bytep out, png_size_t count) {
    auto* l = static_cast<Library*>(png_get_io_ptr(read));
    // Only the given bytes: asking beyond them is an error, not a read.
    if (!l->decoder->Take(out, count)) png_error(read, "Read beyond the end of the data");
  });
  return true;
}

void PngDecoder::Close() {
  Library& lib = *library_;
  if (lib.read != nullptr) png_destroy_read_struct(&lib.read, lib.info != nullptr ? &lib.info : nullptr, nullptr);
  lib.read = nullptr;
  lib.info = nullptr;
}

void PngDecoder::ReadHeader() {
  Library& lib = *library_;
  if (lib.read == nullptr || lib.info == nullptr) throw ImageDecodeError("png_get_IHDR failed");
  if (!Guarded(lib, [](Library& l) { png_read_info(l.read, l.info); })) throw ImageDecodeError(lib.message);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int colorType = 0;
  if (png_get_IHDR(lib.read, lib.info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr) == 0)
    throw ImageDecodeError("png_get_IHDR failed");
  // A transparency chunk gives images without an alpha channel one; the
  // target then has four bytes per pixel, as the library writes them.
  const bool transparency = png_get_valid(lib.read, lib.info, PNG_INFO_tRNS) != 0;
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
      png_set_expand_gray_1_2_4_to_8(lib.read);
      png_set_gray_to_rgb(lib.read);
      bitsPerPixel_ = 24;
      break;
    case PNG_COLOR_TYPE_RGB:
      bitsPerPixel_ = 24;
      break;
    case PNG_COLOR_TYPE_PALETTE:
      png_set_palette_to_rgb(lib.read);
      bitsPerPixel_ = 24;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      png_set_gray_to_rgb(lib.read);
      bitsPerPixel_ = 32;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      bitsPerPixel_ = 32;
      break;
    default:
      throw ImageDecodeError("Unsupported PNG format");
  }
  if (transparency && bitsPerPixel_ == 24) {
    png_set_tRNS_to_alpha(lib.read);
    bitsPerPixel_ = 32;
  }
  png_set_bgr(lib.read);
  png_set_strip_16(lib.read);
  png_set_interlace_handling(lib.read);
  if (!Guarded(lib, [](Library& l) { png_read_update_info(l.read, l.info); })) throw ImageDecodeError(lib.message);
  width_ = static_cast<std::int32_t>(width);
  height_ = static_cast<std::int32_t>(height);
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) width_ = height_ = 0;
  // Rows are as long as the library says they are; anything else would
  // write past the target's rows.
  const png_size_t rowBytes = png_get_rowbytes(lib.read, lib.info);
  if (rowBytes != static_cast<png_size_t>(width) * static_cast<png_size_t>(bitsPerPixel_ / 8))
    throw ImageDecodeError("Unsupported PNG format");
}

void PngDecoder::ReadPixels(Bitmap& bitmap) {
  Library& lib = *library_;
  lib.rows = const_cast<png_bytepp>(bitmap.GetRows());
  const bool ok = Guarded(lib, [](Library& l) { png_read_image(l.read, l.rows); });
  lib.rows = nullptr;
  if (!ok) throw ImageDecodeError(lib.message);
}
