#include "gui/images/jpeg_decoder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "gui/bitmap/bitmap.h"

// The library reports fatal errors by calling error_exit, which must not
// return: it jumps back to the guard around the library call, and the
// failure is thrown from there, outside the library's frames.
struct JpegDecoder::Library {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf landing{};
  bool created = false;
  const std::uint8_t* source = nullptr;  // the file's bytes
  std::size_t sourceLength = 0;
  std::uint8_t* const* rows = nullptr;  // the target's rows, top first
  int rowCount = 0;
};

namespace {

constexpr char kJpegError[] = "JPEG error";

[[noreturn]] void JumpOnError(j_common_ptr info) {
  auto* landing = static_cast<std::jmp_buf*>(info->client_data);
  std::longjmp(*landing, 1);
}

void IgnoreMessage(j_common_ptr) {}

// Runs step inside the error guard; false when the library failed. Nothing
// with a destructor lives in this frame.
template <class State>
bool Guarded(State& state, void (*step)(State&)) {
  if (setjmp(state.landing) != 0) return false;
  step(state);
  return true;
}

}  // namespace

JpegDecoder::JpegDecoder() : library_(std::make_unique<Library>()) {}

JpegDecoder::~JpegDecoder() {
  if (library_->created) jpeg_destroy_decompress(&library_->info);
}

bool JpegDecoder::SetSource(const std::uint8_t* bytes, std::size_t length) {
  ImageDecoder::SetSource(bytes, length);
  Library& lib = *library_;
  if (!lib.created) {
    lib.info.err = jpeg_std_error(&lib.errors);
    lib.errors.error_exit = &JumpOnError;
    lib.errors.output_message = &IgnoreMessage;
    lib.info.client_data = &lib.landing;
    if (!Guarded<Library>(lib, [](Library& l) { jpeg_create_decompress(&l.info); })) return false;
    lib.info.client_data = &lib.landing;
    lib.created = true;
  }
  // The memory source gives the library only these bytes and an end-of-image
  // marker when it asks for more. It refuses an empty source through the
  // error handler, so it runs inside the guard too.
  lib.source = bytes;
  lib.sourceLength = length;
  return Guarded<Library>(lib, [](Library& l) {
    jpeg_mem_src(&l.info, l.source, static_cast<unsigned long>(l.sourceLength));
  });
}

void JpegDecoder::Close() {
  if (library_->created) jpeg_abort_decompress(&library_->info);
}

void JpegDecoder::ReadHeader() {
  if (!Guarded<Library>(*library_, [](Library& l) { jpeg_read_header(&l.info, TRUE); }))
    throw ImageDecodeError(kJpegError);
  width_ = static_cast<std::int32_t>(library_->info.image_width);
  height_ = static_cast<std::int32_t>(library_->info.image_height);
  bitsPerPixel_ = 24;
}

void JpegDecoder::ReadPixels(Bitmap& bitmap) {
  Library& lib = *library_;
  lib.info.out_color_space = JCS_EXT_BGR;
  lib.info.dct_method = JDCT_FLOAT;
  lib.rows = bitmap.GetRows();
  lib.rowCount = height_;
  const bool ok = Guarded<Library>(lib, [](Library& l) {
    jpeg_start_decompress(&l.info);
    if (l.info.output_components != 3 || l.info.output_width != l.info.image_width) std::longjmp(l.landing, 1);
    while (l.info.output_scanline < l.info.output_height && static_cast<int>(l.info.output_scanline) < l.rowCount) {
      JSAMPROW row = l.rows[l.info.output_scanline];
      if (jpeg_read_scanlines(&l.info, &row, 1) != 1) break;
    }
    if (l.info.output_scanline == l.info.output_height)
      jpeg_finish_decompress(&l.info);
    else
      jpeg_abort_decompress(&l.info);
  });
  lib.rows = nullptr;
  if (!ok) throw ImageDecodeError(kJpegError);
}
