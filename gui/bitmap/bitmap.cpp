/*
 * Loads, copies, scales, tints and composites pictures held as bottom-up DIBs, and turns a
 * deferred source into finished pixels on first use. File and resource bytes go through LoadBytes
 * to the decoders, while a deferred source runs through Realize: load, resize, tint, then
 * premultiply. Operations that change the picture's shape give up the old memory through
 * DeleteHandle or DetachPixels, which also drop the cached row pointers. The source settings are
 * kept apart from the pixels, so they survive such changes. Many operations call EnsureRealized
 * first, and realizeState_ stops those nested calls from starting the work again while it runs.
 */
#include "gui/bitmap/bitmap.h"

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "core/files/file_handle.h"
#include "gui/bitmap/dib_memory.h"
#include "gui/bitmap/image_resampler.h"
#include "gui/bitmap/program_resource.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/images/image_decoder_set.h"

namespace {

// A 128 x 128 picture has exactly 16384 pixels and still gets the screen's format; 129 x 128
// (16512) becomes a 24-bit DIB.
constexpr std::int64_t kLargestCompatiblePixels = 16384;
// GDI does not make DIB sections beyond this many bytes.
constexpr std::int64_t kLargestDibBytes = std::numeric_limits<std::int32_t>::max();

PixelPlane PlaneOf(const Bitmap& bitmap) {
  return {bitmap.pixels, bitmap.width, bitmap.height, bitmap.Stride()};
}

// Blends a toward b by weight 0..256, each product divided on its own.
ColorValue BlendByWeight(ColorValue a, ColorValue b, int weight) {
  // Weight 0 gives a and 256 gives b exactly; from 200 to 100 at weight 64 the channel is 150 + 25
  // = 175.
  const auto channel = [weight](int x, int y) { return x * (256 - weight) / 256 + y * weight / 256; };
  return MakeColor(channel(RedOf(a), RedOf(b)), channel(GreenOf(a), GreenOf(b)), channel(BlueOf(a), BlueOf(b)));
}

// Weight 0..256 of position i of count steps; 0 when there is only one.
int GradientWeight(int i, int count) { return count > 1 ? i * 256 / (count - 1) : 0; }

}  // namespace

Bitmap::Bitmap(Bitmap&& other) noexcept { MoveFrom(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  // On self-assignment Release would free the very pixels that are to be kept.
  if (this != &other) {
    Release();
    MoveFrom(other);
  }
  return *this;
}

// Overwrites handle and pixels without freeing them, so this bitmap must hold none; operator=
// calls Release first. The other bitmap loses its pixels but keeps its source settings.
void Bitmap::MoveFrom(Bitmap& other) noexcept {
  handle = std::exchange(other.handle, nullptr);
  pixels = std::exchange(other.pixels, nullptr);
  width = std::exchange(other.width, 0);
  height = std::exchange(other.height, 0);
  bitsPerPixel = std::exchange(other.bitsPerPixel, 0);
  hasAlpha = std::exchange(other.hasAlpha, false);
  sourceId = other.sourceId;
  wantedWidth = other.wantedWidth;
  wantedHeight = other.wantedHeight;
  scale = other.scale;
  fade = other.fade;
  keepLightness = other.keepLightness;
  tint = other.tint;
  rows_ = std::move(other.rows_);
  realizeState_ = other.realizeState_;
}

std::int64_t Bitmap::Stride() const { return DibStride(width, bitsPerPixel); }

void Bitmap::DeleteHandle() {
  if (handle != nullptr) DeleteBitmapMemory(handle, pixels);
  handle = nullptr;
  pixels = nullptr;
  // The row pointers aim into the memory just freed; GetRows builds new ones when next asked.
  rows_.reset();
  width = 0;
  height = 0;
  bitsPerPixel = 0;
  hasAlpha = false;
}

void Bitmap::Create(PixelSize size, int depth, bool alpha) {
  DeleteHandle();
  if (size.width <= 0 || size.height <= 0 || (depth != 24 && depth != 32)) return;
  // The byte count is worked out in 64 bits: 30000 x 30000 at 32 bits is 3,600,000,000 bytes and
  // is refused here instead of wrapping.
  if (DibStride(size.width, depth) * size.height > kLargestDibBytes) return;
  const DibMemory memory = CreateDibMemory(size.width, size.height, depth);
  if (memory.handle == nullptr) return;
  handle = memory.handle;
  pixels = memory.pixels;
  width = size.width;
  height = size.height;
  bitsPerPixel = depth;
  hasAlpha = alpha && depth == 32;
}

void Bitmap::CreateCompatible(PixelSize size) {
  DeleteHandle();
  if (size.width <= 0 || size.height <= 0) return;
  if (static_cast<std::int64_t>(size.width) * size.height > kLargestCompatiblePixels) {
    Create(size, 24, false);
    return;
  }
  // Only the handle and size get set. With pixels null and depth 0 the pixel operations skip such
  // a bitmap, and the non-null handle keeps Realize from replacing it.
  handle = CreateScreenCompatibleBitmap(size.width, size.height);
  if (handle == nullptr) return;
  width = size.width;
  height = size.height;
}

void Bitmap::SetSource(std::uint32_t id, PixelSize wanted, float sourceScale, std::uint8_t sourceFade,
                       ColorValue sourceTint) {
  DeleteHandle();
  sourceId = id;
  wantedWidth = wanted.width;
  wantedHeight = wanted.height;
  scale = sourceScale;
  fade = sourceFade;
  keepLightness = false;
  tint = sourceTint;
  // The size is set while handle and pixels are still null, so a nonzero width does not prove that
  // there are pixels.
  width = wanted.width;
  height = wanted.height;
  // Makes Realize try again even if the previous source had ended in kFailed.
  realizeState_ = RealizeState::kIdle;
}

// The table belongs to the bitmap and is reused until the pixels are replaced or freed, so callers
// must not hold it across such a call.
std::uint8_t* const* Bitmap::GetRows() {
  EnsureRealized();
  if (pixels == nullptr) return nullptr;
  if (!rows_) {
    rows_ = std::make_unique<std::uint8_t*[]>(static_cast<std::size_t>(height));
    const std::int64_t stride = Stride();
    // Memory starts with the bottom row: with height 3, row 0 is at pixels + 2 * stride and row 2
    // at pixels itself.
    for (int i = 0; i < height; ++i) rows_[static_cast<std::size_t>(i)] = pixels + (height - 1 - i) * stride;
  }
  return rows_.get();
}

bool Bitmap::LoadBytes(const std::uint8_t* bytes, std::size_t length) {
  DeleteHandle();
  ImageDecoderSet decoders;
  return decoders.Decode(*this, bytes, length);
}

void Bitmap::LoadResource(std::uint32_t id) {
  DeleteHandle();
  const std::vector<std::uint8_t> bytes = LoadProgramResourceBytes(id);
  if (!bytes.empty()) LoadBytes(bytes.data(), bytes.size());
}

void Bitmap::LoadFile(const std::wstring& path) {
  DeleteHandle();
  FileHandle file(path);
  if (file.Open(kFileReadOnly) != kFileOk) return;
  std::uint64_t size = 0;
  // Checked before the buffer is allocated; the limit also keeps the size within the 32 bits that
  // Read is given.
  if (file.GetSize(&size) == kFileOk && size > 0 && size < kMaxPictureFileBytes) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (file.Read(bytes.data(), static_cast<std::uint32_t>(size)) == kFileOk) LoadBytes(bytes.data(), bytes.size());
  }
  file.Close();
}

void Bitmap::CopyFrom(Bitmap& other) {
  if (&other == this) return;
  other.EnsureRealized();
  // Memory of the same size and depth is reused, which keeps handle and row pointers valid;
  // otherwise Create replaces it.
  if (Size() == other.Size() && bitsPerPixel == other.bitsPerPixel && pixels != nullptr) {
    EnsureRealized();
    if (bitsPerPixel == 32) hasAlpha = other.hasAlpha;
  } else {
    Create(other.Size(), other.bitsPerPixel, other.hasAlpha);
  }
  if (pixels != nullptr && other.pixels != nullptr)
    std::memcpy(pixels, other.pixels, static_cast<std::size_t>(Stride() * height));
}

void Bitmap::ScaleFrom(Bitmap& other, PixelSize size, double blur) {
  if (&other == this) {
    ScaleTo(size, blur);
    return;
  }
  other.EnsureRealized();
  if (other.pixels == nullptr) return;
  if (Size() == size && bitsPerPixel == other.bitsPerPixel && pixels != nullptr) {
    if (bitsPerPixel == 32) hasAlpha = other.hasAlpha;
  } else {
    Create(size, other.bitsPerPixel, other.hasAlpha);
  }
  if (pixels == nullptr) return;
  // Equal sizes are copied without filtering, so blur has no effect here.
  if (size == other.Size()) {
    std::memcpy(pixels, other.pixels, static_cast<std::size_t>(Stride() * height));
    return;
  }
  ResampleImage(PlaneOf(other), PlaneOf(*this), bitsPerPixel == 32 ? ResampleChannels::kBgra : ResampleChannels::kBgr, blur);
}

// Lets the scaling methods read the old pixels while Create makes new ones, since Create starts by
// freeing whatever the bitmap holds. The result owns the old memory and frees it when it goes out
// of scope.
Bitmap Bitmap::DetachPixels() {
  Bitmap old;
  old.handle = std::exchange(handle, nullptr);
  old.pixels = std::exchange(pixels, nullptr);
  old.width = std::exchange(width, 0);
  old.height = std::exchange(height, 0);
  old.bitsPerPixel = std::exchange(bitsPerPixel, 0);
  old.hasAlpha = std::exchange(hasAlpha, false);
  rows_.reset();
  return old;
}

void Bitmap::ScaleTo(PixelSize size, double blur) {
  EnsureRealized();
  if (pixels == nullptr) return;
  Bitmap old = DetachPixels();
  Create(size, old.bitsPerPixel, old.hasAlpha);
  // If the new memory could not be made the bitmap stays empty, because old is freed on return.
  if (pixels == nullptr) return;
  ResampleImage(PlaneOf(old), PlaneOf(*this), bitsPerPixel == 32 ? ResampleChannels::kBgra : ResampleChannels::kBgr, blur);
}

void Bitmap::ScaleMaskTo(PixelSize size, double blur) {
  EnsureRealized();
  if (pixels == nullptr) return;
  Bitmap old = DetachPixels();
  Create(size, old.bitsPerPixel, old.hasAlpha);
  if (pixels == nullptr || bitsPerPixel != 32) return;
  // Only alpha is resampled. The colour bytes stay zero from Create, so Realize has to fill in the
  // tint after this step.
  ResampleImage(PlaneOf(old), PlaneOf(*this), ResampleChannels::kAlphaOnly, blur);
}

void Bitmap::Clear() {
  EnsureRealized();
  if (pixels != nullptr) std::memset(pixels, 0, static_cast<std::size_t>(Stride() * height));
}

void Bitmap::FillColor(ColorValue color) {
  EnsureRealized();
  if (pixels == nullptr || bitsPerPixel != 32) return;
  color = ResolveThemeColor(color);
  // 32-bit rows have no padding, so Stride() / 4 is the width and the picture can be walked as one
  // run of pixels.
  const std::int64_t count = Stride() / 4 * height;
  for (std::int64_t i = 0; i < count; ++i) {
    std::uint8_t* p = pixels + i * 4;
    p[0] = static_cast<std::uint8_t>(BlueOf(color));
    p[1] = static_cast<std::uint8_t>(GreenOf(color));
    p[2] = static_cast<std::uint8_t>(RedOf(color));
  }
}

void Bitmap::Fill(ColorValue color) {
  EnsureRealized();
  if (pixels == nullptr) return;
  // Tested before ResolveThemeColor replaces the value that marks "no colour".
  const bool recolour = color != kNoTint;
  color = ResolveThemeColor(color);
  const int bytes = bitsPerPixel / 8;
  std::uint8_t* const* rows = GetRows();
  for (int y = 0; y < height; ++y) {
    // Each row starts from its own pointer because 24-bit rows can end in padding: 5 pixels take
    // 15 bytes in a stride of 16.
    std::uint8_t* p = rows[y];
    for (int x = 0; x < width; ++x, p += bytes) {
      if (recolour) {
        p[0] = static_cast<std::uint8_t>(BlueOf(color));
        p[1] = static_cast<std::uint8_t>(GreenOf(color));
        p[2] = static_cast<std::uint8_t>(RedOf(color));
      }
      if (bytes == 4) p[3] = 255;
    }
  }
}

void Bitmap::FillGradient(ColorValue topLeft, ColorValue topRight, ColorValue bottomLeft, ColorValue bottomRight) {
  if (pixels == nullptr || bitsPerPixel != 32) return;
  topLeft = ResolveThemeColor(topLeft);
  topRight = ResolveThemeColor(topRight);
  bottomLeft = ResolveThemeColor(bottomLeft);
  bottomRight = ResolveThemeColor(bottomRight);
  std::uint8_t* const* rows = GetRows();
  for (int i = 0; i < height; ++i) {
    // With height 5 the weights are 0, 64, 128, 192 and 256, so the last row has exactly the
    // bottom colours. Both ends of the row are blended first, then the columns between them.
    const int l = GradientWeight(i, height);
    const ColorValue left = BlendByWeight(topLeft, bottomLeft, l);
    const ColorValue right = BlendByWeight(topRight, bottomRight, l);
    std::uint8_t* p = rows[i];
    for (int j = 0; j < width; ++j, p += 4) {
      const ColorValue c = BlendByWeight(left, right, GradientWeight(j, width));
      p[0] = static_cast<std::uint8_t>(BlueOf(c));
      p[1] = static_cast<std::uint8_t>(GreenOf(c));
      p[2] = static_cast<std::uint8_t>(RedOf(c));
      p[3] = 255;
    }
  }
}

namespace {

// Calls row(destination, source, pixels) for each row of the overlap of
// source placed at point on destination (both 32-bit).
template <class RowFunction>
void ForEachOverlapRow(Bitmap& destination, Point point, const Bitmap& source, RowFunction row) {
  Rect area{point.x, point.y, source.width, source.height};
  // From here area is the clipped part in destination coordinates; subtracting point turns it into
  // source coordinates. A source placed at x = -3 is thus read from its column 3.
  if (!IntersectRect(area, Rect{0, 0, destination.width, destination.height})) return;
  const std::int64_t stride = destination.Stride();
  const std::int64_t sourceStride = source.Stride();
  for (int y = area.y; y < area.Bottom(); ++y) {
    std::uint8_t* d = destination.pixels + (destination.height - 1 - y) * stride + area.x * 4;
    const std::uint8_t* s =
        source.pixels + (source.height - 1 - (y - point.y)) * sourceStride + (area.x - point.x) * 4;
    row(d, s, area.width);
  }
}

bool BothThirtyTwoBits(const Bitmap& a, const Bitmap& b) {
  return a.pixels != nullptr && a.bitsPerPixel == 32 && b.pixels != nullptr && b.bitsPerPixel == 32;
}

}  // namespace

void Bitmap::CopyRect(Point point, const Bitmap& other, std::uint8_t opacity) {
  // Neither bitmap is realised here, so both need their pixels before the call, or nothing is
  // drawn.
  if (!BothThirtyTwoBits(*this, other)) return;
  ForEachOverlapRow(*this, point, other, [opacity](std::uint8_t* d, const std::uint8_t* s, int count) {
    if (opacity == 255) {
      std::memcpy(d, s, static_cast<std::size_t>(count) * 4);
      return;
    }
    for (int x = 0; x < count; ++x, d += 4, s += 4) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = static_cast<std::uint8_t>(s[3] * opacity / 255);
    }
  });
}

void Bitmap::Compose(Point point, const Bitmap& other) {
  if (!BothThirtyTwoBits(*this, other)) return;
  ForEachOverlapRow(*this, point, other, [](std::uint8_t* d, const std::uint8_t* s, int count) {
    for (int x = 0; x < count; ++x, d += 4, s += 4) {
      const int sa = s[3];
      const int da = d[3];
      // Under a clear destination or an opaque source the result is the source pixel itself, so it
      // is copied without rounding.
      if (da == 0 || sa == 255) {
        std::memcpy(d, s, 4);
        continue;
      }
      // Combined alpha of both layers. With both alphas 128, u is 256 - 64 = 192, and colour 200
      // over 100 gives (25600 + 6400) / 192 = 166.
      const int u = sa + da - sa * da / 255;
      if (u == 0) continue;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * sa + (u - sa) * d[c]) / u);
      d[3] = static_cast<std::uint8_t>(u);
    }
  });
}

void Bitmap::PremultiplyAlpha() {
  EnsureRealized();
  if (pixels == nullptr || bitsPerPixel != 32) return;
  const std::int64_t count = Stride() / 4 * height;
  for (std::int64_t i = 0; i < count; ++i) {
    std::uint8_t* p = pixels + i * 4;
    // The shift divides by 256, not 255, so a colour of 255 under full alpha becomes 254. Running
    // this twice would darken the picture again.
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] * p[3] >> 8);
  }
}

void Bitmap::ScaleAlpha(int factor) {
  EnsureRealized();
  if (pixels == nullptr || bitsPerPixel != 32) return;
  const std::int64_t count = Stride() / 4 * height;
  for (std::int64_t i = 0; i < count; ++i) {
    std::uint8_t& alpha = pixels[i * 4 + 3];
    // Factor 256 keeps alpha and 128 turns 255 into 127. Factors belong in 0..256, as the cast
    // keeps only the low byte.
    alpha = static_cast<std::uint8_t>(alpha * factor >> 8);
  }
}

void Bitmap::PremultiplyAlphaFaded(std::uint8_t amount) {
  EnsureRealized();
  if (pixels == nullptr || bitsPerPixel != 32) return;
  const std::int64_t count = Stride() / 4 * height;
  for (std::int64_t i = 0; i < count; ++i) {
    std::uint8_t* p = pixels + i * 4;
    // Alpha is faded first because the colours are multiplied by the new value: amount 128 turns
    // alpha 255 into 126, and a colour of 200 then becomes 98.
    p[3] = static_cast<std::uint8_t>(p[3] * (255 - amount) / 256);
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] * p[3] >> 8);
  }
}

void Bitmap::TintKeepingLightness(ColorValue color) {
  if (pixels == nullptr || bitsPerPixel != 32) return;
  const HslColor hsl = RgbToHsl(ResolveThemeColor(color));
  const std::int64_t count = Stride() / 4 * height;
  for (std::int64_t i = 0; i < count; ++i) {
    std::uint8_t* p = pixels + i * 4;
    // Lightness is the middle of the strongest and weakest channel: 200, 100, 50 gives (200 + 50)
    // >> 1 = 125.
    const int high = std::max({p[0], p[1], p[2]});
    const int low = std::min({p[0], p[1], p[2]});
    const ColorValue c = HslToRgb(hsl.hue, hsl.saturation, (high + low) >> 1);
    p[0] = static_cast<std::uint8_t>(BlueOf(c));
    p[1] = static_cast<std::uint8_t>(GreenOf(c));
    p[2] = static_cast<std::uint8_t>(RedOf(c));
  }
}

// Step 2 of realisation: the image, or the image centred on a transparent
// canvas of which it covers the fraction scale.
void Bitmap::LoadSourceImage() {
  if (scale == 1.0f) {
    LoadResource(sourceId);
    return;
  }
  Bitmap image;
  image.LoadResource(sourceId);
  // Written as a negated comparison so that a NaN scale is rejected along with zero and negative
  // ones.
  if (image.IsEmpty() || !(scale > 0.0f)) {
    DeleteHandle();
    return;
  }
  // A 32 x 32 image at scale 0.5 gets a 64 x 64 canvas and is placed at (16, 16).
  const PixelSize canvas{static_cast<std::int32_t>(static_cast<float>(image.width) / scale),
                         static_cast<std::int32_t>(static_cast<float>(image.height) / scale)};
  Create(canvas, image.bitsPerPixel, image.hasAlpha);
  Clear();
  Compose({(width - image.width) / 2, (height - image.height) / 2}, image);
}

void Bitmap::Realize() {
  // A bitmap that already has a handle is left alone, so pixels made by other means are not
  // overwritten by the source.
  if (handle != nullptr || wantedWidth == 0 || realizeState_ != RealizeState::kIdle) return;
  // The steps below call EnsureRealized themselves; if one of them loses the handle, this state
  // keeps the next from starting over.
  realizeState_ = RealizeState::kRunning;
  LoadSourceImage();
  if (pixels == nullptr) {
    // No image behind the source: stay empty instead of trying on every use.
    realizeState_ = RealizeState::kFailed;
    return;
  }
  const PixelSize wanted{wantedWidth, wantedHeight};
  if (Size() != wanted) {
    if (keepLightness)
      ScaleTo(wanted, kStandardBlur);
    else
      ScaleMaskTo(wanted, kStandardBlur);
  }
  // Tinting comes before premultiplying, as it needs straight colours and would overwrite
  // multiplied ones.
  if (tint != kNoTint) {
    if (keepLightness)
      TintKeepingLightness(tint);
    else
      FillColor(tint);
  }
  // PremultiplyAlphaFaded lowers alpha 255 to 254 even for amount 0, so unfaded pictures take the
  // path that leaves alpha unchanged.
  if (fade != 0)
    PremultiplyAlphaFaded(fade);
  else
    PremultiplyAlpha();
  realizeState_ = pixels != nullptr ? RealizeState::kIdle : RealizeState::kFailed;
}
