/*
 * Prepares the program images and hands out shared generated images, building an entry when no
 * cached one has the requested key. The three getters follow one path: refuse sizes that cannot be
 * drawn, search the cache, and on a miss make room, build an entry and insert it. Colours are
 * resolved before the search, so the caches are keyed by real colours. The mask images are
 * recoloured in place instead, which is why they need RecolorProgramImages after a colour change.
 */
#include "gui/images/image_registry.h"

#include <memory>

namespace {

// Not owned. It is null until a registry is set, and the destructor of the registry it points to
// clears it.
ImageRegistry* currentRegistry = nullptr;

constexpr ColorValue kTextColorRef = ThemeColorRef(ThemePalette::kText);

struct ProgramImageSpec {
  std::uint32_t id;
  PixelSize size;
  bool mask;
  int alphaFactor;  // alpha becomes alpha * factor >> 8
};

// Indexed by ProgramImageSlot, so the order must match the enumerators. Each arrow id appears
// twice, as a small mask and as a 16 x 16 picture. A factor of 63 turns alpha 255 into 255 * 63 >>
// 8 = 62.
const ProgramImageSpec kProgramImages[kProgramImageCount] = {
    {kImageArrowLeft, {6, 8}, true, 63},    {kImageArrowRight, {6, 8}, true, 63},
    {kImageArrowUp, {8, 6}, true, 63},      {kImageArrowDown, {8, 6}, true, 63},
    {kImageArrowLeft, {16, 16}, false, 63}, {kImageArrowRight, {16, 16}, false, 63},
    {kImageArrowUp, {16, 16}, false, 63},   {kImageArrowDown, {16, 16}, false, 63},
    {kImageCheckMark, {12, 12}, true, 159},
};

}  // namespace

ImageRegistry* CurrentImageRegistry() noexcept { return currentRegistry; }
void SetCurrentImageRegistry(ImageRegistry* registry) noexcept { currentRegistry = registry; }

ImageRegistry::ImageRegistry() = default;

ImageRegistry::~ImageRegistry() {
  // A registry that is no longer the current one must leave its successor in place.
  if (currentRegistry == this) currentRegistry = nullptr;
}

void ImageRegistry::LoadProgramImages() {
  for (int slot = 0; slot < kProgramImageCount; ++slot) {
    const ProgramImageSpec& spec = kProgramImages[slot];
    Bitmap& image = programImages_[static_cast<std::size_t>(slot)];
    image.LoadResource(spec.id);
    // Masks get only their size and alpha here, since RecolorProgramImages supplies their colour
    // at the end. The others keep their own colours and are premultiplied at once, with a fade of
    // 255 - 63 = 192.
    if (spec.mask) {
      image.ScaleMaskTo(spec.size, kStandardBlur);
      image.ScaleAlpha(spec.alphaFactor);
    } else {
      image.ScaleTo(spec.size, kStandardBlur);
      // alpha * (255 - fade) / 256 with the colour premultiplied by it.
      image.PremultiplyAlphaFaded(static_cast<std::uint8_t>(255 - spec.alphaFactor));
    }
  }
  RecolorProgramImages();
}

void ImageRegistry::RecolorProgramImages() {
  // Slot 0 is empty until the images are loaded, so a colour change before that does nothing.
  if (programImages_[0].width == 0) return;
  // These are the slots marked as masks in kProgramImages; the two lists must agree.
  for (int slot : {0, 1, 2, 3, 8}) {
    Bitmap& image = programImages_[static_cast<std::size_t>(slot)];
    image.FillColor(kTextColorRef);
    image.PremultiplyAlpha();
  }
}

GeneratedImageBuilders StandardImageBuilders() {
  GeneratedImageBuilders builders;
  builders.buildGeneratedImage = [](GeneratedImage& entry) { entry.Build(); };
  builders.buildScrollBarSkin = [](ScrollBarSkin& entry) { entry.Build(); };
  builders.paintFrameShadows = [](Bitmap& normal, Bitmap& pressed) {
    FrameImage::PaintShadow(normal, true);
    FrameImage::PaintShadow(pressed, false);
  };
  return builders;
}

SharedRef<GeneratedImage> ImageRegistry::GetGeneratedImage(PixelSize size, std::int32_t kind, ColorValue color,
                                                           std::int32_t roundness) {
  if (size.width <= 0 || size.height <= 0) return {};
  // A theme reference asked for after a theme change thus misses the entry built for the old
  // colour.
  color = ResolveThemeColor(color);
  if (auto hit = generated_.Acquire([&](const GeneratedImage& e) {
        return e.size == size && e.kind == kind && e.color == color && e.roundness == roundness;
      }))
    return hit;
  generated_.EvictForMiss();
  auto entry = std::make_unique<GeneratedImage>();
  // The builder receives nothing but the entry, so the key must be filled in before it runs.
  entry->size = size;
  entry->kind = kind;
  entry->color = color;
  entry->roundness = roundness;
  if (builders_.buildGeneratedImage != nullptr) builders_.buildGeneratedImage(*entry);
  return generated_.Insert(std::move(entry));
}

SharedRef<ScrollBarSkin> ImageRegistry::GetScrollBarSkin(bool vertical, bool squareEnds, bool arrows,
                                                         std::int32_t thickness, ColorValue color) {
  if (thickness <= 0) return {};
  color = ResolveThemeColor(color);
  if (auto hit = scrollBars_.Acquire([&](const ScrollBarSkin& e) {
        return e.vertical == vertical && e.squareEnds == squareEnds && e.arrows == arrows &&
               e.thickness == thickness && e.color == color;
      }))
    return hit;
  scrollBars_.EvictForMiss();
  auto entry = std::make_unique<ScrollBarSkin>(vertical, squareEnds, arrows, thickness, color);
  if (builders_.buildScrollBarSkin != nullptr) builders_.buildScrollBarSkin(*entry);
  return scrollBars_.Insert(std::move(entry));
}

SharedRef<FrameImage> ImageRegistry::GetFrameImage(PixelSize size, std::int32_t side) {
  FrameImage::Margins margins{};
  // The margins follow from the side alone, so the key below leaves them out.
  if (size.width <= 0 || size.height <= 0 || !FrameImage::MarginsOf(side, margins)) return {};
  if (auto hit = frames_.Acquire([&](const FrameImage& e) { return e.size == size && e.side == side; })) return hit;
  frames_.EvictForMiss();
  auto entry = std::make_unique<FrameImage>();
  entry->size = size;
  entry->side = side;
  entry->margins = margins;
  const PixelSize bitmapSize{size.width + margins[2], size.height + margins[3]};
  for (Bitmap* bitmap : {&entry->normal, &entry->pressed}) {
    bitmap->Create(bitmapSize, 32, true);
    bitmap->Clear();
  }
  if (side == 8 && builders_.paintFrameShadows != nullptr) builders_.paintFrameShadows(entry->normal, entry->pressed);
  return frames_.Insert(std::move(entry));
}
