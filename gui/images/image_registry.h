#pragma once
// The process-wide owner of the images many widgets share: nine small
// program images made from built-in images, and three caches of generated
// images (button faces and control images, scroll-bar image sets, drop-down
// button faces) built on first request and shared through reference
// counts: each request hands out a SharedRef, and an entry goes idle when
// the last one is dropped. GUI thread only.

#include <array>
#include <cstdint>

#include "gui/bitmap/bitmap.h"
#include "gui/images/shared_image_cache.h"

struct GeneratedImage : SharedImageEntry {
  PixelSize size;
  std::int32_t kind = 0;
  ColorValue color = 0;  // resolved, never a palette reference
  std::int32_t variant = 0;
  std::array<Bitmap, 3> images;
};

struct ScrollBarImageSet : SharedImageEntry {
  bool vertical = false;
  bool styleFlag = false;
  bool noIcons = false;
  std::int32_t thickness = 0;
  ColorValue color = 0;  // resolved
  std::int32_t faceOffsetX = 0;
  std::int32_t faceOffsetY = 0;
  std::int32_t marginWidth = 0;
  std::int32_t marginHeight = 0;
  std::array<Bitmap, 9> images;
};

struct DropDownImage : SharedImageEntry {
  PixelSize size;
  std::int32_t kind = 0;  // 1, 2, 4 or 8
  std::array<std::int32_t, 4> margins{};
  std::array<Bitmap, 2> faces;
};

// The builders of the generated images, provided by the parts of the
// toolkit that draw them; an absent builder leaves the bitmaps empty.
struct GeneratedImageBuilders {
  void (*buildGeneratedImage)(GeneratedImage& entry) = nullptr;
  void (*buildScrollBarImages)(ScrollBarImageSet& entry) = nullptr;
  // Draws the soft shadow of a kind-8 drop-down face into both faces.
  void (*drawDropDownShadow)(Bitmap& lightFace, Bitmap& darkFace) = nullptr;
};

// Slots of the program images.
enum ProgramImageSlot {
  kArrowLeftSmall = 0,
  kArrowRightSmall = 1,
  kArrowUpSmall = 2,
  kArrowDownSmall = 3,
  kArrowLeftButton = 4,
  kArrowRightButton = 5,
  kArrowUpButton = 6,
  kArrowDownButton = 7,
  kCheckMark = 8,
  kProgramImageCount = 9,
};

// Built-in image ids.
inline constexpr std::uint32_t kImageArrowUp = 552;
inline constexpr std::uint32_t kImageArrowDown = 553;
inline constexpr std::uint32_t kImageArrowLeft = 554;
inline constexpr std::uint32_t kImageArrowRight = 555;
inline constexpr std::uint32_t kImageCheckMark = 556;

class ImageRegistry {
 public:
  static constexpr int kIdleGeneratedLimit = 100;
  static constexpr int kIdleScrollBarLimit = 10;
  static constexpr int kIdleDropDownLimit = 10;

  ImageRegistry();
  ~ImageRegistry();
  ImageRegistry(const ImageRegistry&) = delete;
  ImageRegistry& operator=(const ImageRegistry&) = delete;

  void SetBuilders(const GeneratedImageBuilders& builders) { builders_ = builders; }

  void LoadProgramImages();
  // Slots 0 to 3 and 8 take the text colour again (after colour changes).
  void RecolorProgramImages();
  Bitmap& ProgramImage(int slot) { return programImages_[static_cast<std::size_t>(slot)]; }

  // Empty for a size or thickness that is not positive (or an unknown
  // drop-down kind); otherwise a reference to the entry.
  SharedRef<GeneratedImage> GetGeneratedImage(PixelSize size, std::int32_t kind, ColorValue color,
                                              std::int32_t variant);
  SharedRef<ScrollBarImageSet> GetScrollBarImages(bool vertical, bool styleFlag, bool noIcons,
                                                  std::int32_t thickness, ColorValue color);
  SharedRef<DropDownImage> GetDropDownImage(PixelSize size, std::int32_t kind);

  int IdleGenerated() const { return generated_.IdleCount(); }
  int IdleScrollBar() const { return scrollBars_.IdleCount(); }
  int IdleDropDown() const { return dropDowns_.IdleCount(); }

 private:
  SharedImageCache<GeneratedImage> generated_{kIdleGeneratedLimit};
  SharedImageCache<ScrollBarImageSet> scrollBars_{kIdleScrollBarLimit};
  SharedImageCache<DropDownImage> dropDowns_{kIdleDropDownLimit};
  std::array<Bitmap, kProgramImageCount> programImages_;
  GeneratedImageBuilders builders_;
};

// The process-wide registry, or null.
ImageRegistry* CurrentImageRegistry() noexcept;
void SetCurrentImageRegistry(ImageRegistry* registry) noexcept;
