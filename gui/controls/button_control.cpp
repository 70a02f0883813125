/*
 * Keeps a button's geometry, state and cached images, and turns mouse input into events. A press
 * on the face takes the capture; the release gives it up and reports a click only when it is still
 * over the face, while losing the capture ends the pressed state. Changes of look only invalidate:
 * the face image and scaled icon are brought up to date when painting asks for them.
 */
#include "gui/controls/button_control.h"

#include <algorithm>

#include "gui/controls/color_arithmetic.h"
#include "gui/images/image_registry.h"
#include "gui/skin/skin_bitmaps.h"

namespace {

bool InsideRect(const Rect& r, std::int32_t x, std::int32_t y) {
  // Left and top edges count as inside, right and bottom edges do not, so adjoining rectangles
  // share no point.
  return x >= r.x && x < r.Right() && y >= r.y && y < r.Bottom();
}

}  // namespace

// The height step works on the size already reduced by the width step: a 100 x 50 icon in 40 x 10
// becomes 40 x 20, then 20 x 10. Division truncates, so a very flat icon can end with a zero side.
PixelSize FitIconSize(PixelSize icon, PixelSize content) {
  PixelSize size = icon;
  if (size.width > content.width && size.width > 0) {
    // The height comes first because it needs the old width; 64 bits keep the product from
    // overflowing.
    size.height = static_cast<std::int32_t>(static_cast<std::int64_t>(size.height) * content.width / size.width);
    size.width = content.width;
  }
  if (size.height > content.height && size.height > 0) {
    size.width = static_cast<std::int32_t>(static_cast<std::int64_t>(size.width) * content.height / size.height);
    size.height = content.height;
  }
  return size;
}

ButtonControl::~ButtonControl() { ReleaseFaceImages(); }

void ButtonControl::Init(std::int32_t commandId, Widget* parent) {
  id = commandId;
  SetFaceKind(5);
  acceptsRightClick = true;
  SkinBitmaps& skin = ProgramSkin();
  // Repeating Init with the arrows already in place keeps the scaled copies; a new icon must drop
  // them.
  if (image != &skin.dropArrow[0] || highlightImage != &skin.dropArrow[1]) {
    image = &skin.dropArrow[0];
    highlightImage = &skin.dropArrow[1];
    ClearImages();
  }
  if (parent != nullptr) SetParent(parent);
}

void ButtonControl::InitWithLabel(std::int32_t commandId, const std::wstring& text, Widget* parent) {
  Init(commandId, parent);
  textAlign = kButtonAlignLeft;
  imageAlign = kButtonAlignRight;
  label = text;
}

void ButtonControl::SetFaceRect(const Rect& face, const Rect& bound) {
  // With a margin of 4, a 100 x 20 face at (10, 10) asks for a 108 x 28 widget at (6, 6).
  Rect widget{face.x - kShadowMargin, face.y - kShadowMargin, face.width + 2 * kShadowMargin,
              face.height + 2 * kShadowMargin};
  IntersectRect(widget, bound);
  // Measured from the clipped widget, so the offset shrinks when the bound cuts the left or top
  // margin, while the face keeps its full size.
  const Rect relative{face.x - widget.x, face.y - widget.y, face.width, face.height};
  const bool faceChanged = !(relative == faceRect);
  if (!faceChanged && widget == RectRef()) return;
  faceRect = relative;
  // The face can shift inside an unchanged widget rectangle, which needs only a repaint. The base
  // SetRect is named explicitly because the override would add the margin again.
  if (widget == RectRef())
    InvalidateAll();
  else
    Widget::SetRect(widget);
}

void ButtonControl::SetRect(const Rect& face) {
  // The bound equals the grown face, so clipping takes nothing away.
  SetFaceRect(face, {face.x - kShadowMargin, face.y - kShadowMargin, face.width + 2 * kShadowMargin,
                     face.height + 2 * kShadowMargin});
}

Rect ButtonControl::GetRect() const {
  const Rect& r = RectRef();
  return {r.x + faceRect.x, r.y + faceRect.y, faceRect.width, faceRect.height};
}

bool ButtonControl::HitTest(Point point) const { return InsideRect(faceRect, point.x, point.y); }

bool ButtonControl::OnFace(const WidgetEvent& event) const { return InsideRect(faceRect, event.x, event.y); }

void ButtonControl::Send(std::uint32_t code, std::uint32_t flags) {
  WidgetEvent event{code, flags, 0, 0, reinterpret_cast<std::uintptr_t>(this), 0.0};
  SendEvent(event);
}

bool ButtonControl::OnLeftDown(WidgetEvent& event) {
  // One press at a time: while either mouse button holds the control down, another press is
  // refused.
  if (pressed || !OnFace(event)) return false;
  pressed = true;
  if (dragEnabled) {
    dragArmed = true;
    SetDragOrigin({event.x, event.y});
  }
  SetCapture();
  InvalidateAll();
  Send(kEventControlPressed, event.flags);
  return true;
}

bool ButtonControl::OnMouseMove(WidgetEvent& event) {
  if (!dragArmed) return false;
  if (IsBeyondDragThreshold({event.x, event.y})) {
    // Giving up the capture before the drag makes the capture test in OnLeftUp fail, so a drag
    // does not end in a click. Disarming reports the drag once per press.
    ReleaseCapture();
    dragArmed = false;
    Send(kEventDragBegins, 0);
  }
  return true;
}

bool ButtonControl::OnLeftUp(WidgetEvent& event) {
  if (Captured() != this) return false;
  ReleaseCapture();
  // Releasing off the face cancels the click, yet the event still counts as handled.
  if (OnFace(event)) Send(kEventControlClicked, event.flags);
  return true;
}

bool ButtonControl::OnRightDown(WidgetEvent& event) {
  if (!acceptsRightClick || pressed || !OnFace(event)) return false;
  pressed = true;
  SetCapture();
  InvalidateAll();
  Send(kEventControlRightPressed, event.flags);
  return true;
}

bool ButtonControl::OnRightUp(WidgetEvent& event) {
  if (!acceptsRightClick || Captured() != this) return false;
  ReleaseCapture();
  if (OnFace(event)) Send(kEventControlRightClicked, event.flags);
  return true;
}

void ButtonControl::OnCaptureLost() {
  // The release handlers do not clear pressed themselves; it is reset here, along with a drag
  // still waiting for its threshold.
  pressed = false;
  dragArmed = false;
  InvalidateAll();
}

void ButtonControl::SetFaceKind(std::int32_t kind) {
  if (kind == faceKind) return;
  faceKind = kind;
  // The held images were made for the old kind; dropping them returns their references at once.
  ReleaseFaceImages();
  InvalidateAll();
}

void ButtonControl::SetFaceVariant(std::int32_t variant) {
  if (variant == faceVariant) return;
  faceVariant = variant;
  ReleaseFaceImages();
  InvalidateAll();
}

void ButtonControl::SetFaceColor(ColorValue color, std::int32_t lightnessOffset, ColorValue text) {
  // Held face images may stay on a colour change, since UpdateFaceImage compares their colour at
  // the next paint.
  if (color == faceColor && lightnessOffset == faceLumOffset && text == textColor) return;
  faceColor = color;
  faceLumOffset = lightnessOffset;
  textColor = text;
  InvalidateAll();
}

void ButtonControl::SetHighlightColor(ColorValue face, ColorValue text) {
  if (face == highlightFaceColor && text == highlightTextColor) return;
  highlightFaceColor = face;
  highlightTextColor = text;
  InvalidateAll();
}

void ButtonControl::SetHorizontalPadding(std::int32_t leftInset, std::int32_t rightInset) {
  if (leftInset == contentInsets[0] && rightInset == contentInsets[2]) return;
  contentInsets[0] = leftInset;
  contentInsets[2] = rightInset;
  InvalidateAll();
}

void ButtonControl::SetLabel(const std::wstring& text) {
  if (text == label) return;
  label = text;
  InvalidateAll();
}

void ButtonControl::SetHighlighted(bool on) {
  if (on == highlighted) return;
  highlighted = on;
  InvalidateAll();
}

void ButtonControl::ClearImages() {
  scaledImage.DeleteHandle();
  scaledHighlightImage.DeleteHandle();
  InvalidateAll();
}

void ButtonControl::ReleaseFaceImages() {
  faceImage.Reset();
  highlightFaceImage.Reset();
}

Rect ButtonControl::ContentRect() const {
  // Insets larger than the face give a negative width or height; callers have to cope with that.
  return {faceRect.x + contentInsets[0], faceRect.y + contentInsets[1],
          faceRect.width - contentInsets[0] - contentInsets[2], faceRect.height - contentInsets[1] - contentInsets[3]};
}

Bitmap* ButtonControl::IconToDraw() {
  // A highlighted button without a highlight image falls back to the normal icon and its scaled
  // copy.
  const bool useHighlight = highlighted && highlightImage != nullptr;
  Bitmap* icon = useHighlight ? highlightImage : image;
  if (icon == nullptr) return nullptr;
  Bitmap& scaled = useHighlight ? scaledHighlightImage : scaledImage;
  const Rect content = ContentRect();
  const PixelSize own = icon->Size();
  if (own.width <= content.width && own.height <= content.height) {
    // The icon fits unscaled, so a copy left from a smaller layout is freed.
    scaled.DeleteHandle();
    return icon;
  }
  const PixelSize fitted = FitIconSize(own, {std::max(content.width, 0), std::max(content.height, 0)});
  if (fitted.width <= 0 || fitted.height <= 0) return nullptr;
  // Only the size tells whether the copy is current, so swapping the icon pointer requires
  // ClearImages.
  if (scaled.IsEmpty() || !(scaled.Size() == fitted)) scaled.ScaleFrom(*icon, fitted, kStandardBlur);
  return &scaled;
}

Point ButtonControl::IconPosition(PixelSize icon) const {
  const Rect content = ContentRect();
  Point at;
  // Right wins over left, and bottom over top, when both flags are set. Centring gives an odd
  // spare pixel to the left or top: 11 spare pixels put the icon 6 in.
  if ((imageAlign & kButtonAlignRight) != 0)
    at.x = content.Right() - icon.width;
  else if ((imageAlign & kButtonAlignLeft) != 0)
    at.x = content.x;
  else
    at.x = content.x + (content.width - icon.width + 1) / 2;
  if ((imageAlign & kButtonAlignBottom) != 0)
    at.y = content.Bottom() - icon.height;
  else if ((imageAlign & kButtonAlignTop) != 0)
    at.y = content.y;
  else
    at.y = content.y + (content.height - icon.height + 1) / 2;
  return at;
}

ColorValue ButtonControl::CurrentFaceColor() const {
  // The lightness offset applies to the normal face only.
  if (highlighted) return ResolveThemeColor(highlightFaceColor);
  const ColorValue face = ResolveThemeColor(faceColor);
  return faceLumOffset != 0 ? AdjustColorLightness(face, faceLumOffset) : face;
}

ColorValue ButtonControl::CurrentTextColor() const {
  const ColorValue text = ResolveThemeColor(highlighted ? highlightTextColor : textColor);
  const std::uint8_t alpha = enabled ? textAlpha : kDisabledAlpha;
  // A disabled button passes 255 - 64 = 191 as the blend amount toward the face.
  return alpha == 255 ? text : BlendColors(text, CurrentFaceColor(), 255 - alpha);
}

GeneratedImage* ButtonControl::UpdateFaceImage() {
  // Each state has its own slot, so toggling the highlight does not discard the other image. The
  // reference lets the assignment below replace the member itself.
  SharedRef<GeneratedImage>& held = highlighted ? highlightFaceImage : faceImage;
  const ColorValue color = CurrentFaceColor();
  const PixelSize size{faceRect.width, faceRect.height};
  if (held && held->size == size && held->color == color && held->kind == faceKind && held->roundness == faceVariant)
    return held.Get();
  ImageRegistry* registry = CurrentImageRegistry();
  if (registry == nullptr) return nullptr;
  held = registry->GetGeneratedImage(size, faceKind, color, faceVariant);
  return held.Get();
}
