/*
 * Keeps one picture, loads it through the cache at the view's size and moves its opacity over
 * time. A new path or a resize leads to RequestImage, which either takes the image at once or
 * leaves the request pending until imageReady_ calls OnImageReady. Both routes can start a fade,
 * and OnTick then derives alpha_ from the clock. pending_ and shown_ hold the awaited and the
 * displayed request, so image_ can stay on screen while another size loads.
 */
#include "pages/pictures/fading_image_view.h"

#include <algorithm>
#include <cmath>

#include "gui/widgets/window_application.h"
#include "storage/imagecache/project_image_cache.h"

FadingImageView::FadingImageView(ProjectImageCache* cache)
    : cache_(cache),
      imageReady_(this, [](void* self) { static_cast<FadingImageView*>(self)->OnImageReady(); }),
      deferredRequest_(this,
                       [](void* self) {
                         auto* view = static_cast<FadingImageView*>(self);
                         // The connection serves once. It is dropped before the request because
                         // RequestImage may connect again, to another ancestor's signal.
                         view->deferredRequest_.DisconnectFromAll();
                         view->RequestImage();
                       }),
      fadeTimer_(this, [](void* self) { static_cast<FadingImageView*>(self)->OnTick(); }) {}

FadingImageView::~FadingImageView() {
  StopFade();
  imageReady_.DisconnectFromAll();
  deferredRequest_.DisconnectFromAll();
  ReleaseImage();
}

ProjectImageCache* FadingImageView::Cache() const {
  return cache_ != nullptr ? cache_ : ProjectImageCache::Current();
}

// Fits the width first and falls back to the height when that leaves a gap. A 100x100 image in a
// 200x100 view becomes 200x200 at y -50; in a 100x200 view the first try is only 100 high, so it
// becomes 200x200 at x -50. An image without area gives an empty rectangle.
Rect FadingImageView::CoverRect(PixelSize view, PixelSize image, bool topAligned) {
  if (image.width <= 0 || image.height <= 0) return {};
  PixelSize size{view.width, static_cast<std::int32_t>(std::lround(double(view.width) * image.height / image.width))};
  if (size.height < view.height)
    size = {static_cast<std::int32_t>(std::lround(double(image.width) * view.height / image.height)), view.height};
  return {(view.width - size.width) / 2, topAligned ? 0 : (view.height - size.height) / 2, size.width, size.height};
}

PixelSize FadingImageView::PendingSize() const { return pending_ ? pending_->Size() : PixelSize{}; }
PixelSize FadingImageView::ShownSize() const { return shown_ ? shown_->Size() : PixelSize{}; }

void FadingImageView::ReleaseImage() {
  image_.Reset();
  pending_.reset();
  shown_.reset();
}

void FadingImageView::SetImage(const std::wstring& path, int fadeMs) {
  if (path == path_) return;
  path_ = path;
  fadeDuration_ = fadeMs;
  StopFade();
  ReleaseImage();
  RequestImage();
  // With a fade wanted but no image yet, alpha_ stays 0, which is what lets OnImageReady start the
  // fade later. A duration of 0 makes the view opaque now, so a late image appears without fading.
  if (fadeMs == 0 || image_)
    StartFadeIn(fadeMs);
  else
    alpha_ = 0;
}

void FadingImageView::RequestImage() {
  const PixelSize size{RectRef().width, RectRef().height};
  if (path_.empty() || size.width < 1 || size.height < 1) return;
  // The pending request is the newer one, so it decides whether this size has already been asked
  // for.
  const ImageRequest* current = pending_ ? pending_.get() : shown_.get();
  if (current != nullptr && current->Size() == size) return;
  // While an ancestor offers an animation end signal, the request waits for it, so the sizes
  // passed through on the way are not loaded.
  for (Widget* ancestor = Parent(); ancestor != nullptr; ancestor = ancestor->Parent()) {
    if (Signal* end = ancestor->AnimationEndSignal()) {
      deferredRequest_.ConnectTo(*end);
      return;
    }
  }
  ProjectImageCache* cache = Cache();
  if (cache == nullptr) return;
  std::unique_ptr<ImageRequest> request = cache->Request(path_, size, &imageReady_);
  if (!request) return;
  // A hit replaces the picture now. On a miss only pending_ changes, and image_ and shown_ go on
  // serving the old size.
  if (SharedBitmap image = cache->Lookup(path_, size)) {
    shown_ = std::move(request);
    pending_.reset();
    image_ = image;
    // Given its picture before it had a size, the view fades it in now.
    if (fadeDuration_ != 0 && alpha_ == 0 && fade_ == Fade::kNone) StartFadeIn(fadeDuration_);
    InvalidateAll();
  } else {
    pending_ = std::move(request);
  }
}

void FadingImageView::OnImageReady() {
  ProjectImageCache* cache = Cache();
  if (cache == nullptr) return;
  if (pending_) {
    SharedBitmap image = cache->Lookup(pending_->Path(), pending_->Size());
    // The awaited image is not in the cache yet, so the request stays pending and the old picture
    // remains.
    if (!image) return;
    shown_ = std::move(pending_);
    image_ = image;
    if (fadeDuration_ != 0 && alpha_ == 0) StartFadeIn(fadeDuration_);
    InvalidateAll();
  } else if (shown_) {
    // With nothing pending, the signal can still bring another bitmap for the size on show; it is
    // swapped in without touching the fade.
    if (SharedBitmap image = cache->Lookup(shown_->Path(), shown_->Size())) {
      image_ = image;
      InvalidateAll();
    }
  }
}

void FadingImageView::StartFade(Fade fade, int durationMs, int alphaAtStart) {
  StopFade();
  fade_ = fade;
  fadeDuration_ = durationMs;
  alphaAtStart_ = alphaAtStart;
  fadeStart_ = CurrentWindowApplication().NowMs();
  if (Signal* tick = CurrentWindowApplication().TickSignal()) fadeTimer_.ConnectTo(*tick);
}

void FadingImageView::StopFade() {
  fadeTimer_.DisconnectFromAll();
  fadeTimer_.CancelPending();
  fade_ = Fade::kNone;
}

void FadingImageView::StartFadeIn(int durationMs) {
  StopFade();
  fadeDuration_ = durationMs;
  if (durationMs <= 0) {
    alpha_ = 255;
    InvalidateAll();
    return;
  }
  alpha_ = 0;
  StartFade(Fade::kIn, durationMs, 0);
}

void FadingImageView::StartFadeOut(int durationMs) {
  if (durationMs <= 0) {
    StopFade();
    alpha_ = 0;
    ReleaseImage();
    InvalidateAll();
    return;
  }
  // Starts at the current alpha but falls at the full-range speed, so a half-shown picture goes
  // sooner: from 128 with 2000 ms it reaches 0 after about 1004 ms.
  StartFade(Fade::kOut, durationMs, alpha_);
}

void FadingImageView::OnTick() {
  if (fade_ == Fade::kNone || fadeDuration_ <= 0) return;
  // The 32-bit unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms. It is widened before the multiplication by 255 so that the product can't overflow.
  const std::int64_t elapsed = static_cast<std::uint32_t>(CurrentWindowApplication().NowMs() - fadeStart_);
  const std::int64_t step = elapsed * 255 / fadeDuration_;
  const int alpha = fade_ == Fade::kIn ? static_cast<int>(std::min<std::int64_t>(255, alphaAtStart_ + step))
                                       : static_cast<int>(std::max<std::int64_t>(0, alphaAtStart_ - step));
  // Ticks that don't move alpha by a whole step cause no repaint.
  if (alpha == alpha_) return;
  alpha_ = alpha;
  if (fade_ == Fade::kIn && alpha_ == 255) StopFade();
  if (fade_ == Fade::kOut && alpha_ == 0) {
    StopFade();
    ReleaseImage();
    // Gone: a later resize loads nothing, and the path may be shown anew.
    path_.clear();
  }
  InvalidateAll();
}
