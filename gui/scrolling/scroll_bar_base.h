#pragma once
// The program's own skinned scroll bar: a range, a page and a position in
// signed 64-bit units, stepped by lines and pages with auto-repeat (first
// repeat after 700 ms, then every 70 ms, until the button is released),
// moved by dragging the thumb and by the wheel. Every change the user makes
// is announced by the bubbling event kEventScrollChanged with the bar as
// its data; changes made by the owner through SetRange and SetPosition are
// not announced.
//
// The pictures and the geometry (thumb, part under a point) come from a
// shared scroll-bar skin of the image registry, taken again when the bar's
// thickness or resolved colour changes. SetRect places the bar's face; the
// widget rectangle is the face grown by the skin's shadow margins.

#include <cstdint>
#include <memory>

#include "core/signals/signal.h"
#include "gui/bitmap/shared_ref.h"
#include "gui/controls/theme_palette.h"
#include "gui/images/scroll_bar_skin.h"
#include "gui/widgets/widget.h"

class Bitmap;
class RepeatTimer;

class ScrollBarBase : public Widget {
 public:
  // Style bits.
  static constexpr std::uint32_t kVertical = 2;
  static constexpr std::uint32_t kSquareEnds = 4;
  static constexpr std::uint32_t kFirstRepeatMs = 700;
  static constexpr std::uint32_t kRepeatMs = 70;

  ScrollBarBase();
  ~ScrollBarBase() override;

  // The face; the widget rectangle becomes it grown by 3 left, right and
  // top and 4 below.
  void SetRect(const Rect& face) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;
  bool OnWheel(WidgetEvent& event) override;

  // Hooks: the thumb was grabbed; a thumb move changed the position.
  virtual void BeginChange() {}
  virtual void OnChanged() {}
  // Steps; each clamps, stores and repaints, and sends no event.
  virtual void LineUp();
  virtual void LineDown();
  virtual void PageUp();
  virtual void PageDown();
  // A positive turn (away from the user) moves toward the minimum.
  virtual void ScrollByNotches(float notches);

  // page is cut to span; the position is clamped. No event.
  void SetRange(std::int64_t minimum, std::int64_t span, std::int64_t page, std::int64_t position);
  // Clamped; stored and repainted when it differs. No event.
  void SetPosition(std::int64_t position);
  // One step of a held button (the timer's tick, on the GUI thread).
  void OnRepeatTick();

  std::int64_t Span() const { return span_; }
  std::int64_t Page() const { return page_; }
  std::int64_t Minimum() const { return minimum_; }
  std::int64_t Maximum() const { return maximum_; }
  std::int64_t Position() const { return position_; }
  std::int32_t PressedPart() const { return pressedPart_; }
  std::uint32_t RepeatInterval() const { return repeatInterval_; }
  bool IsRepeating() const { return repeatTimer_ != nullptr; }
  bool IsVertical() const { return (style & kVertical) != 0; }
  // The face in the widget's own coordinates.
  Rect Face() const;
  ScrollBarSkin* Skin() const { return images_.Get(); }

  std::uint32_t style = 0;
  ColorValue color = ThemeColorRef(2);
  Bitmap* startIcon = nullptr;
  Bitmap* endIcon = nullptr;
  std::int64_t lineStep = 1;

 protected:
  // Stores a clamped position; true (and repainted) when it changed.
  bool StorePosition(std::int64_t position);
  std::int64_t Clamp(std::int64_t position) const;
  // Sends kEventScrollChanged when the position differs from before.
  void AnnounceIfMoved(std::int64_t before);
  // Drops this bar's capture, which ends the press.
  void ReleaseOwnCapture();

 private:
  static void RepeatTick(void* self) { static_cast<ScrollBarBase*>(self)->OnRepeatTick(); }
  // Takes the skin for the present thickness and colour; false without one.
  bool EnsureSkin();
  void RunPart(std::int32_t part);
  void ArmRepeat();
  void StopRepeat();
  std::int64_t OffsetForThumbAt(std::int32_t along) const;

  SharedRef<ScrollBarSkin> images_;
  std::int64_t span_ = 0;
  std::int64_t page_ = 0;
  std::int64_t minimum_ = 0;
  std::int64_t maximum_ = 0;
  std::int64_t position_ = 0;
  std::int32_t pressedPart_ = 0;
  std::int32_t dragOffset_ = 0;
  std::unique_ptr<RepeatTimer> repeatTimer_;
  std::uint32_t repeatInterval_ = 0;
  SignalCallback repeatCallback_{this, &ScrollBarBase::RepeatTick};
};
