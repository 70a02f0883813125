#include "gui/images/image_registry.h"

#include <memory>

namespace {

ImageRegistry* currentRegistry = nullptr;

constexpr ColorValue kTextColorRef = ThemeColorRef(ThemePalette::kText);

struct ProgramImageSpec {
  std::uint32_t id;
  PixelSize size;
  bool mask;
  int alphaFactor;  // alpha becomes alpha * factor >> 8
};

const ProgramImageSpec kProgramImages[kProgramImageCount] = {
    {kImageArrowLeft, {6, 8}, true, 63},    {kImageArrowRight, {6, 8}, true, 63},
    {kImageArrowUp, {8, 6}, true, 63},      {kImageArrowDown, {8, 6}, true, 63},
    {kImageArrowLeft, {16, 16}, false, 63}, {kImageArrowRight, {16, 16}, false, 63},
    {kImageArrowUp, {16, 16}, false, 63},   {kImageArrowDown, {16, 16}, false, 63},
    {kImageCheckMark, {12, 12}, true, 159},
};

// The margins of a drop-down face kind; false for an unknown kind.
bool DropDownMargins(std::int32_t kind, std::array<std::int32_t, 4>& margins) {
  switch (kind) {
    case 1:
      margins = {0, 4, 3, 8};
      return true;
    case 2:
      margins = {4, 0, 8, 3};
      return true;
    case 4:
      margins = {3, 4, 3, 8};
      return true;
    case 8:
      margins = {4, 3, 8, 3};
      return true;
    default:
      return false;
  }
}

}  // namespace

ImageRegistry* CurrentImageRegistry() noexcept { return currentRegistry; }
void SetCurrentImageRegistry(ImageRegistry* registry) noexcept { currentRegistry = registry; }

ImageRegistry::ImageRegistry() = default;

ImageRegistry::~ImageRegistry() {
  if (currentRegistry == this) currentRegistry = nullptr;
}

void ImageRegistry::LoadProgramImages() {
  for (int slot = 0; slot < kProgramImageCount; ++slot) {
    const ProgramImageSpec& spec = kProgramImages[slot];
    Bitmap& image = programImages_[static_cast<std::size_t>(slot)];
    image.LoadResource(spec.id);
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
  if (programImages_[0].width == 0) return;
  for (int slot : {0, 1, 2, 3, 8}) {
    Bitmap& image = programImages_[static_cast<std::size_t>(slot)];
    image.FillColor(kTextColorRef);
    image.PremultiplyAlpha();
  }
}

SharedRef<GeneratedImage> ImageRegistry::GetGeneratedImage(PixelSize size, std::int32_t kind,
                                                           ColorValue color, std::int32_t variant) {
  if (size.width <= 0 || size.height <= 0) return {};
  color = ResolveThemeColor(color);
  if (auto hit = generated_.Acquire([&](const GeneratedImage& e) {
        return e.size == size && e.kind == kind && e.color == color && e.variant == variant;
      }))
    return hit;
  generated_.EvictForMiss();
  auto entry = std::make_unique<GeneratedImage>();
  entry->size = size;
  entry->kind = kind;
  entry->color = color;
  entry->variant = variant;
  if (builders_.buildGeneratedImage != nullptr) builders_.buildGeneratedImage(*entry);
  return generated_.Insert(std::move(entry));
}

SharedRef<ScrollBarImageSet> ImageRegistry::GetScrollBarImages(bool vertical, bool styleFlag, bool noIcons,
                                                               std::int32_t thickness, ColorValue color) {
  if (thickness <= 0) return {};
  color = ResolveThemeColor(color);
  if (auto hit = scrollBars_.Acquire([&](const ScrollBarImageSet& e) {
        return e.vertical == vertical && e.styleFlag == styleFlag && e.noIcons == noIcons &&
               e.thickness == thickness && e.color == color;
      }))
    return hit;
  scrollBars_.EvictForMiss();
  auto entry = std::make_unique<ScrollBarImageSet>();
  entry->vertical = vertical;
  entry->styleFlag = styleFlag;
  entry->noIcons = noIcons;
  entry->thickness = thickness;
  entry->color = color;
  if (builders_.buildScrollBarImages != nullptr) builders_.buildScrollBarImages(*entry);
  return scrollBars_.Insert(std::move(entry));
}

SharedRef<DropDownImage> ImageRegistry::GetDropDownImage(PixelSize size, std::int32_t kind) {
  std::array<std::int32_t, 4> margins{};
  if (size.width <= 0 || size.height <= 0 || !DropDownMargins(kind, margins)) return {};
  if (auto hit = dropDowns_.Acquire([&](const DropDownImage& e) { return e.size == size && e.kind == kind; }))
    return hit;
  dropDowns_.EvictForMiss();
  auto entry = std::make_unique<DropDownImage>();
  entry->size = size;
  entry->kind = kind;
  entry->margins = margins;
  const PixelSize faceSize{size.width + margins[2], size.height + margins[3]};
  for (Bitmap& face : entry->faces) face.Create(faceSize, 32, true);
  if (kind == 8 && builders_.drawDropDownShadow != nullptr)
    builders_.drawDropDownShadow(entry->faces[0], entry->faces[1]);
  return dropDowns_.Insert(std::move(entry));
}
