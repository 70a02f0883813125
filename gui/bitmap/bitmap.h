#pragma once
// The program's pixel image: a bottom-up DIB of 24 or 32 bits per pixel
// (B, G, R[, A] bytes, rows padded to 4 bytes) whose pixels the program
// works on directly, optionally with a deferred source: a built-in image
// with a wanted size, scale, fade, colouring mode and tint, whose pixels are
// made on first use.
//
// Colours taken by the operations are colour values (palette references are
// resolved). Operations that need 32-bit pixels do nothing on other bitmaps;
// no operation reports an error: a failure leaves the bitmap empty.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "gui/bitmap/shared_ref.h"
#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"

inline constexpr ColorValue kNoTint = 0xFFFFFFFF;
inline constexpr ColorValue kNoBackground = 0xFFFFFFFF;
// The blur every resampling of the program asks for.
inline constexpr double kStandardBlur = 0.6;
// Picture files of this size or larger are not read.
inline constexpr std::uint64_t kMaxPictureFileBytes = 10'000'000;

class Bitmap {
 public:
  Bitmap() = default;
  ~Bitmap() { Release(); }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;

  // Empties the bitmap, then makes a zeroed DIB when both sides are above 0.
  // hasAlpha is set only for 32 bits with alpha.
  void Create(PixelSize size, int bitsPerPixel, bool alpha);
  // Frees the pixels and zeroes size and depth; a deferred source stays.
  void DeleteHandle();
  void Release() { DeleteHandle(); }
  // A bitmap only blitted, never read: a 24-bit DIB above 16384 pixels, else
  // one in the screen's format (handle and size only).
  void CreateCompatible(PixelSize size);

  // Empties the bitmap and attaches a mask-image source; the size reads as
  // the wanted size at once.
  void SetSource(std::uint32_t id, PixelSize wanted, float scale, std::uint8_t fade, ColorValue tint);
  // Makes the pixels of a deferred source (nothing when there are pixels or
  // no source, or when an earlier attempt found no image).
  void Realize();
  void EnsureRealized() { Realize(); }

  // Row pointers, top row first; null without pixels.
  std::uint8_t* const* GetRows();
  std::int64_t Stride() const;
  PixelSize Size() const { return {width, height}; }
  bool IsEmpty() const { return width <= 0 || height <= 0; }

  void LoadResource(std::uint32_t id);
  void LoadFile(const std::wstring& path);
  // Decodes a whole picture file held in memory (BMP, GIF, JPEG, PNG);
  // empty on failure.
  bool LoadBytes(const std::uint8_t* bytes, std::size_t length);

  void CopyFrom(Bitmap& other);
  void ScaleFrom(Bitmap& other, PixelSize size, double blur);
  void ScaleTo(PixelSize size, double blur);
  void ScaleMaskTo(PixelSize size, double blur);

  void Clear();
  void FillColor(ColorValue color);
  // Every pixel the colour and opaque; kNoTint only makes the pixels opaque
  // (24-bit bitmaps have nothing to do then).
  void Fill(ColorValue color);
  void FillGradient(ColorValue topLeft, ColorValue topRight, ColorValue bottomLeft, ColorValue bottomRight);
  // Copies other (32-bit) to point, clipped; alpha scaled by opacity / 255.
  void CopyRect(Point point, const Bitmap& other, std::uint8_t opacity);
  // Composites other (32-bit) over this bitmap at point, straight alpha.
  void Compose(Point point, const Bitmap& other);
  void PremultiplyAlpha();
  // Every alpha becomes alpha * factor / 256 (truncated); colours kept.
  void ScaleAlpha(int factor);
  void PremultiplyAlphaFaded(std::uint8_t fade);
  // Tints every pixel with the hue and saturation of color, keeping its
  // lightness and alpha.
  void TintKeepingLightness(ColorValue color);
  // Pre-composes the bitmap over background into an opaque bitmap that is
  // only blitted: screen-format in the windows tree, 24-bit in the host tree.
  void Flatten(ColorValue background);
  // The whole screen as a 24-bit bitmap; false when the screen cannot be
  // read (always in the host tree).
  bool CaptureScreen();

  // The shared reference count of a bitmap made by MakeSharedBitmap (any
  // thread); the last reference dropped frees it. Moving a bitmap moves its
  // pixels, never its count.
  void AddReference() noexcept { references_.fetch_add(1, std::memory_order_relaxed); }
  void DropReference() noexcept {
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  // The bitmap handle (HBITMAP in the windows tree), the DIB's pixel memory
  // (bottom row first) and the picture's form.
  void* handle = nullptr;
  std::uint8_t* pixels = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bitsPerPixel = 0;
  bool hasAlpha = false;

  // The deferred source; wantedWidth 0 means none.
  std::uint32_t sourceId = 0;
  std::int32_t wantedWidth = 0;
  std::int32_t wantedHeight = 0;
  float scale = 1.0f;
  std::uint8_t fade = 0;
  bool keepLightness = false;
  ColorValue tint = kNoTint;

 private:
  enum class RealizeState : std::uint8_t { kIdle, kRunning, kFailed };

  void MoveFrom(Bitmap& other) noexcept;
  // Moves the pixels (not the source) into a new bitmap, leaving this empty.
  Bitmap DetachPixels();
  void LoadSourceImage();

  std::unique_ptr<std::uint8_t*[]> rows_;
  RealizeState realizeState_ = RealizeState::kIdle;
  std::atomic<std::int32_t> references_{0};
};

// A bitmap handed out by shared reference.
using SharedBitmap = SharedRef<Bitmap>;

// A new empty bitmap held by one reference.
inline SharedBitmap MakeSharedBitmap() { return SharedBitmap::Share(new Bitmap); }
