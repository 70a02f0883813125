#pragma once
// A picture file shown scaled to cover the view, loaded through the project
// image cache at exactly the view's size, fading in when it arrives and out
// when its owner lets it go. A resize asks for the new size while the old
// image stays on screen until the new one is ready. Fades run on the
// application's heartbeat and clock. GUI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "core/signals/signal.h"
#include "gui/bitmap/bitmap.h"
#include "gui/widgets/widget.h"

class ImageRequest;
class ProjectImageCache;

class FadingImageView : public Widget {
 public:
  static constexpr int kStandardFadeMs = 2000;

  // cache null: the application's cache (ProjectImageCache::Current()).
  explicit FadingImageView(ProjectImageCache* cache = nullptr);
  ~FadingImageView() override;

  // The rectangle (view coordinates) that covers a view of the size with an
  // image of the size, keeping its shape: centred across, and at the top or
  // centred up and down.
  static Rect CoverRect(PixelSize view, PixelSize image, bool topAligned);

  // Shows the picture file, fading over fadeMs (0: at once). The same path
  // again changes nothing.
  void SetImage(const std::wstring& path, int fadeMs);
  // Fades in from transparent over the duration (0: opaque at once).
  void StartFadeIn(int durationMs);
  // Fades out from the current alpha; at 0 the image and the requests go.
  void StartFadeOut(int durationMs);

  void OnResized() override { RequestImage(); }
  void Paint(Painter& painter, const Rect& clip) override;

  bool topAligned = false;

  const std::wstring& Path() const { return path_; }
  int Alpha() const { return alpha_; }
  bool IsFading() const { return fade_ != Fade::kNone; }
  const SharedBitmap& Image() const { return image_; }
  // The sizes of the request waiting for its image and of the one shown.
  PixelSize PendingSize() const;
  PixelSize ShownSize() const;

 private:
  enum class Fade { kNone, kIn, kOut };

  ProjectImageCache* Cache() const;
  void RequestImage();
  void OnImageReady();
  void OnTick();
  void StartFade(Fade fade, int durationMs, int alphaAtStart);
  void StopFade();
  void ReleaseImage();

  ProjectImageCache* cache_;
  std::wstring path_;
  std::unique_ptr<ImageRequest> pending_;
  std::unique_ptr<ImageRequest> shown_;
  SharedBitmap image_;
  int alpha_ = 0;
  int alphaAtStart_ = 0;
  int fadeDuration_ = 0;
  std::uint32_t fadeStart_ = 0;
  Fade fade_ = Fade::kNone;
  SignalCallback imageReady_;
  SignalCallback deferredRequest_;
  SignalCallback fadeTimer_;
};
