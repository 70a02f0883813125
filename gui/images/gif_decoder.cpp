/*
 * Decodes the first image of a GIF by driving giflib over bytes in memory. SetSource opens the
 * file with ReadFromMemory as its input, ReadHeader takes over the screen size, and ReadPixels
 * walks the records, remembering a transparent index, until ReadFrame can decode an image.
 * ReadFrame first reads all lines as colour indexes into the bitmap itself and then expands them
 * in place. Errors are thrown, and Close releases the giflib handle afterwards.
 */
#include "gui/images/gif_decoder.h"

#include <gif_lib.h>

#include <cstring>

#include "gui/bitmap/bitmap.h"

namespace {

constexpr char kInvalid[] = "Invalid Gif file";
constexpr int kGraphicControlExtension = 0xF9;

// The four passes of an interlaced frame: first line and step.
constexpr int kInterlaceStart[4] = {0, 4, 2, 1};
constexpr int kInterlaceStep[4] = {8, 8, 4, 2};

}  // namespace

GifDecoder::~GifDecoder() { Close(); }

int GifDecoder::ReadFromMemory(GifFileType* file, std::uint8_t* out, int count) {
  // UserData is the decoder that SetSource handed to DGifOpen.
  auto* self = static_cast<GifDecoder*>(file->UserData);
  if (count <= 0) return 0;
  // The count is held to the bytes left, so Take succeeds. At the end of the data giflib gets a
  // short count, which it treats as a read error.
  const std::size_t n = static_cast<std::size_t>(count) < self->remaining_ ? static_cast<std::size_t>(count)
                                                                              : self->remaining_;
  self->Take(out, n);
  return static_cast<int>(n);
}

bool GifDecoder::SetSource(const std::uint8_t* bytes, std::size_t length) {
  // The read position must be set before DGifOpen, which already calls ReadFromMemory for the
  // signature and the screen descriptor.
  ImageDecoder::SetSource(bytes, length);
  Close();
  int error = 0;
  file_ = DGifOpen(this, &GifDecoder::ReadFromMemory, &error);
  return file_ != nullptr;
}

void GifDecoder::Close() {
  if (file_ != nullptr) {
    int error = 0;
    DGifCloseFile(file_, &error);
    // Clearing the handle lets SetSource, the end of a decode and the destructor each call Close
    // without closing a file twice.
    file_ = nullptr;
  }
}

void GifDecoder::ReadHeader() {
  width_ = file_->SWidth;
  height_ = file_->SHeight;
  bitsPerPixel_ = 32;
}

void GifDecoder::ReadPixels(Bitmap& bitmap) {
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(file_, &type) != GIF_OK) throw ImageDecodeError("DGifGetRecordType failed");
    switch (type) {
      case EXTENSION_RECORD_TYPE: {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(file_, &code, &block) != GIF_OK) throw ImageDecodeError("DGifGetExtension failed");
        // block[0] is the length of the data after it, so 4 or more means block[4] exists. Bit 0
        // of the flags in block[1] says whether that index is in use.
        if (code == kGraphicControlExtension && block != nullptr && block[0] >= 4 && (block[1] & 1) != 0)
          transparent = block[4];
        // The remaining sub-blocks must be read to the end before giflib can find the next record.
        while (block != nullptr) {
          if (DGifGetExtensionNext(file_, &block) != GIF_OK) throw ImageDecodeError("DGifGetExtensionNext failed");
        }
        break;
      }
      case IMAGE_DESC_RECORD_TYPE:
        if (DGifGetImageDesc(file_) != GIF_OK) throw ImageDecodeError("DGifGetImageDesc failed");
        ReadFrame(bitmap, transparent);
        // Later frames are not read, so an animation yields its first picture.
        return;
      case TERMINATE_RECORD_TYPE:
        return;
      default:
        throw ImageDecodeError("DGifGetRecordType failed");
    }
  }
}

void GifDecoder::ReadFrame(Bitmap& bitmap, int transparent) {
  const GifImageDesc& frame = file_->Image;
  // The frame must lie inside the logical screen, since the row offsets below are not checked
  // again. The 64-bit sums cannot overflow.
  if (frame.Left < 0 || frame.Top < 0 || frame.Width < 0 || frame.Height < 0 ||
      static_cast<std::int64_t>(frame.Left) + frame.Width > width_ ||
      static_cast<std::int64_t>(frame.Top) + frame.Height > height_)
    throw ImageDecodeError(kInvalid);
  if (transparent >= 0) bitmap.hasAlpha = true;
  // A frame smaller than the screen leaves pixels unwritten, so these are cleared beforehand; a
  // full frame writes them all.
  if (frame.Left != 0 || frame.Top != 0 || frame.Width != width_ || frame.Height != height_) bitmap.Clear();
  std::uint8_t* const* rows = bitmap.GetRows();
  // A line's index bytes go into the last quarter of the frame's own pixels
  // in the row, so that expanding them touches nothing outside the frame.
  const std::size_t frameStart = static_cast<std::size_t>(frame.Left) * 4;
  // With Left 2 and Width 10 the frame's pixels fill bytes 8 to 47 of a row, and the indexes go
  // into bytes 38 to 47.
  const std::size_t indexStart = frameStart + static_cast<std::size_t>(frame.Width) * 3;
  const auto readLine = [&](int line) {
    if (DGifGetLine(file_, rows[frame.Top + line] + indexStart, frame.Width) != GIF_OK)
      throw ImageDecodeError("DGifGetLine failed");
  };
  if (frame.Interlace) {
    for (int pass = 0; pass < 4; ++pass)
      for (int line = kInterlaceStart[pass]; line < frame.Height; line += kInterlaceStep[pass]) readLine(line);
  } else {
    for (int line = 0; line < frame.Height; ++line) readLine(line);
  }
  // The frame's own colour table goes before the global one.
  const ColorMapObject* colors = frame.ColorMap != nullptr ? frame.ColorMap : file_->SColorMap;
  if (colors == nullptr || colors->Colors == nullptr) throw ImageDecodeError(kInvalid);
  // Removes the colours of an earlier picture. An index past the end of the table becomes
  // transparent black, and 256 entries cover every possible index byte.
  palette_.fill(0);
  for (int i = 0; i < colors->ColorCount && i < 256; ++i) {
    const GifColorType& c = colors->Colors[i];
    // Red 255, green 128, blue 0 gives 0xFFFF8000; the transparent index keeps its colour but gets
    // alpha 0.
    palette_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(c.Blue) |
                                            static_cast<std::uint32_t>(c.Green) << 8 |
                                            static_cast<std::uint32_t>(c.Red) << 16 |
                                            (i == transparent ? 0u : 0xFF000000u);
  }
  // Each index byte becomes its 32-bit colour, from the left end: pixel i
  // is written below index i + 1, so no index is overwritten before it is read.
  for (int line = 0; line < frame.Height; ++line) {
    std::uint8_t* row = rows[frame.Top + line];
    for (int i = 0; i < frame.Width; ++i) {
      const std::uint32_t color = palette_[row[indexStart + static_cast<std::size_t>(i)]];
      std::memcpy(row + frameStart + static_cast<std::size_t>(i) * 4, &color, 4);
    }
  }
}
