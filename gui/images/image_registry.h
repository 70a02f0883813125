#pragma once
// The process-wide owner of the images many widgets share: nine small
// program images made from built-in images, and three caches of generated
// images (button faces and control images, scroll-bar skins, drop-down tab
// frames) built on first request and shared through reference
// counts: each request hands out a SharedRef, and an entry goes idle when
// the last one is dropped. GUI thread only.

#include <array>
#include <cstdint>

#include "gui/bitmap/bitmap.h"
#include "gui/images/frame_image.h"
#include "gui/images/generated_image.h"
#include "gui/images/scroll_bar_skin.h"
#include "gui/images/shared_image_cache.h"

// The builders of the generated images; the registry starts with the
// toolkit's own (tests may count builds instead). An absent builder leaves
// the bitmaps empty.
struct GeneratedImageBuilders {
  void (*buildGeneratedImage)(GeneratedImage& entry) = nullptr;
  void (*buildScrollBarSkin)(ScrollBarSkin& entry) = nullptr;
  // Paints the shadows of a side-8 frame image into both its bitmaps.
  void (*paintFrameShadows)(Bitmap& normal, Bitmap& pressed) = nullptr;
};

// The toolkit's builders.
GeneratedImageBuilders StandardImageBuilders();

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
  static constexpr int kIdleFrameLimit = 10;

  ImageRegistry();
  ~ImageRegistry();
  ImageRegistry(const ImageRegistry&) = delete;
  ImageRegistry& operator=(const ImageRegistry&) = delete;

  void SetBuilders(const GeneratedImageBuilders& builders) { builders_ = builders; }

  void LoadProgramImages();
  // Slots 0 to 3 and 8 take the text colour again (after colour changes).
  void RecolorProgramImages();
  Bitmap& ProgramImage(int slot) { return programImages_[static_cast<std::size_t>(slot)]; }

  // Empty for a size or thickness that is not positive (or a frame side
  // that is no side); otherwise a reference to the entry.
  SharedRef<GeneratedImage> GetGeneratedImage(PixelSize size, std::int32_t kind, ColorValue color,
                                              std::int32_t roundness);
  SharedRef<ScrollBarSkin> GetScrollBarSkin(bool vertical, bool squareEnds, bool arrows, std::int32_t thickness,
                                            ColorValue color);
  SharedRef<FrameImage> GetFrameImage(PixelSize size, std::int32_t side);

  int IdleGenerated() const { return generated_.IdleCount(); }
  int IdleScrollBar() const { return scrollBars_.IdleCount(); }
  int IdleFrames() const { return frames_.IdleCount(); }

 private:
  SharedImageCache<GeneratedImage> generated_{kIdleGeneratedLimit};
  SharedImageCache<ScrollBarSkin> scrollBars_{kIdleScrollBarLimit};
  SharedImageCache<FrameImage> frames_{kIdleFrameLimit};
  std::array<Bitmap, kProgramImageCount> programImages_;
  GeneratedImageBuilders builders_ = StandardImageBuilders();
};

// The process-wide registry, or null.
ImageRegistry* CurrentImageRegistry() noexcept;
void SetCurrentImageRegistry(ImageRegistry* registry) noexcept;
