#include "pages/start/project_tile.h"

ProjectTile::ProjectTile(std::int32_t spacing, ProjectImageCache* cache) : FadingImageView(cache), spacing_(spacing), cache_(cache) {}

ProjectTile::~ProjectTile() {
  for (const std::unique_ptr<FadingImageView>& copy : copies_) copy->Detach();
}

Rect ProjectTile::GetRect() const {
  const Rect& outer = RectRef();
  return {outer.x + spacing_, outer.y + spacing_, outer.width - 2 * spacing_, outer.height - 2 * spacing_};
}

void ProjectTile::SetRect(const Rect& pictureRect) {
  FadingImageView::SetRect({pictureRect.x - spacing_, pictureRect.y - spacing_, pictureRect.width + 2 * spacing_,
                            pictureRect.height + 2 * spacing_});
}

Rect ProjectTile::PictureRect() const {
  const Rect& outer = RectRef();
  return {spacing_, spacing_, outer.width - 2 * spacing_, outer.height - 2 * spacing_};
}

void ProjectTile::OnResized() {
  FadingImageView::OnResized();
  const Rect picture = PictureRect();
  for (const std::unique_ptr<FadingImageView>& copy : copies_) {
    copy->InvalidateAll();
    copy->SetRect(picture);
    copy->InvalidateAll();
  }
}

bool ProjectTile::HitTest(Point point) const {
  const Rect picture = PictureRect();
  return point.x >= picture.x && point.x < picture.Right() && point.y >= picture.y && point.y < picture.Bottom();
}

void ProjectTile::SetPicture(const std::wstring& picture) {
  if (picture == Path()) return;
  if (Image()) {
    std::unique_ptr<FadingImageView> copy;
    if (!copies_.empty() && !copies_.front()->Image()) {
      copy = std::move(copies_.front());
      copies_.erase(copies_.begin());
    } else {
      copy = std::make_unique<FadingImageView>(cache_);
    }
    copy->SetImage(Path(), 0);
    copy->topAligned = topAligned;
    copy->SetRect(PictureRect());
    copy->SetParent(this);
    copy->StartFadeOut(kStandardFadeMs);
    copies_.push_back(std::move(copy));
  }
  if (!picture.empty()) SetImage(picture, kStandardFadeMs);
}

void ProjectTile::SetPressed(bool pressed) {
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  InvalidateAll();
}

bool ProjectTile::OnButtonDown(WidgetEvent& event) {
  if (pressed_ || !InPicture(event)) return false;
  SetCapture();
  SetPressed(true);
  if (onClick) onClick(*this, event);
  return true;
}

bool ProjectTile::OnMouseMove(WidgetEvent& event) {
  if (Captured() != this) return false;
  SetPressed(InPicture(event));
  return true;
}

bool ProjectTile::OnButtonUp(WidgetEvent& event) {
  if (Captured() != this) return false;
  ReleaseCapture();  // clears the pressed look
  if (InPicture(event) && onClick) onClick(*this, event);
  return true;
}

void ProjectTile::OnCaptureLost() { SetPressed(false); }
