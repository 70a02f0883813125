#pragma once
// One tile of the Start page: the picture of a project, its name and file
// date in strips along the bottom, a frame while the project is open and a
// plus sign on the tile that stands for a new project. The page lays tiles
// out by their picture rectangle; the widget is that rectangle grown by the
// spacing unit on every side, which leaves room for the frame and shadow.
// Presses and releases inside the picture go to the click callback; the
// page acts on releases only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pages/pictures/fading_image_view.h"

class ProjectTile : public FadingImageView {
 public:
  using ClickCallback = std::function<void(ProjectTile&, const WidgetEvent&)>;

  // spacing: the small spacing unit s (button size × 5 / 18).
  explicit ProjectTile(std::int32_t spacing, ProjectImageCache* cache = nullptr);
  ~ProjectTile() override;

  // The picture rectangle, in the parent's coordinates.
  Rect GetRect() const override;
  void SetRect(const Rect& pictureRect) override;
  void OnResized() override;
  // Points of the picture rectangle only, not of the frame or shadow.
  bool HitTest(Point point) const override;
  // The open frame, the picture covering the picture rectangle over the
  // panel colour, the plus sign of the new-project tile and the shadow.
  void Paint(Painter& painter, const Rect& clip) override;
  // The pressed tint over the picture.
  void PaintOver(Painter& painter, const Rect& clip) override;

  bool OnLeftDown(WidgetEvent& event) override { return OnButtonDown(event); }
  bool OnRightDown(WidgetEvent& event) override { return OnButtonDown(event); }
  bool OnLeftUp(WidgetEvent& event) override { return OnButtonUp(event); }
  bool OnRightUp(WidgetEvent& event) override { return OnButtonUp(event); }
  bool OnMouseMove(WidgetEvent& event) override;
  void OnCaptureLost() override;

  // Shows the picture file; the one shown before fades out over the standard
  // fade while the new one fades in. The same path again changes nothing.
  void SetPicture(const std::wstring& path);

  // The picture rectangle in the tile's own coordinates.
  Rect PictureRect() const;
  bool IsPressed() const { return pressed_; }
  // The previous pictures still fading out, or finished and kept for reuse.
  const std::vector<std::unique_ptr<FadingImageView>>& FadingCopies() const { return copies_; }

  // Set by the Start page.
  std::wstring path;
  std::wstring name;
  std::wstring detail;
  bool open = false;
  ClickCallback onClick;

 private:
  bool OnButtonDown(WidgetEvent& event);
  bool OnButtonUp(WidgetEvent& event);
  bool InPicture(const WidgetEvent& event) const { return HitTest({event.x, event.y}); }
  void SetPressed(bool pressed);

  std::int32_t spacing_;
  ProjectImageCache* cache_;
  bool pressed_ = false;
  std::vector<std::unique_ptr<FadingImageView>> copies_;
};
