/*
 * Turns presses, drags and wheel turns into a clamped 64-bit position. The input handlers note the
 * position, move it through StorePosition and let AnnounceIfMoved compare the two. A press lives
 * in pressedPart_ from OnLeftDown until OnCaptureLost: a button release only drops the capture,
 * and losing the capture clears the part and stops the repeat timer. Hit tests and thumb geometry
 * come from the skin, which counts offsets from 0, so minimum_ is subtracted on the way in and
 * added on the way out.
 */
#include "gui/scrolling/scroll_bar_base.h"

#include <algorithm>
#include <cmath>

#include "gui/images/image_registry.h"
#include "gui/scrolling/repeat_timer.h"

namespace {

std::int32_t AlongOf(const Rect& r, bool vertical) { return vertical ? r.y : r.x; }
std::int32_t LengthAlong(const Rect& r, bool vertical) { return vertical ? r.height : r.width; }

}  // namespace

ScrollBarBase::ScrollBarBase() = default;

// Defined here, where RepeatTimer is a complete type, because the unique_ptr member needs that to
// delete it.
ScrollBarBase::~ScrollBarBase() {
  repeatCallback_.Close();
  StopRepeat();
}

void ScrollBarBase::SetRect(const Rect& face) {
  Widget::SetRect({face.x - ScrollBarSkin::kMarginLeft, face.y - ScrollBarSkin::kMarginTop,
                   face.width + ScrollBarSkin::kExtraWidth, face.height + ScrollBarSkin::kExtraHeight});
}

// Undoes the growth of SetRect, but in the widget's own coordinates, so the origin is the margins
// and not the face passed in.
Rect ScrollBarBase::Face() const {
  const Rect& r = RectRef();
  return {ScrollBarSkin::kMarginLeft, ScrollBarSkin::kMarginTop, r.width - ScrollBarSkin::kExtraWidth,
          r.height - ScrollBarSkin::kExtraHeight};
}

void ScrollBarBase::OnResized() { EnsureSkin(); }

bool ScrollBarBase::EnsureSkin() {
  const Rect face = Face();
  const std::int32_t thickness = IsVertical() ? face.width : face.height;
  const ColorValue resolved = ResolveThemeColor(color);
  // Only thickness and resolved colour are compared, so style and the icon pointers must be set
  // before the skin is first taken.
  if (images_ && images_->thickness == thickness && images_->color == resolved) return true;
  ImageRegistry* registry = CurrentImageRegistry();
  SharedRef<ScrollBarSkin> next;
  if (registry != nullptr && thickness > 0)
    next = registry->GetScrollBarSkin(IsVertical(), (style & kSquareEnds) != 0,
                                      startIcon == nullptr && endIcon == nullptr, thickness, resolved);
  // Without a registry or a positive thickness, next is empty and the old skin is dropped too;
  // Paint then draws nothing and OnLeftDown ignores presses.
  images_ = std::move(next);
  return static_cast<bool>(images_);
}

// std::clamp needs minimum_ <= maximum_, which SetRange keeps by cutting the page to the span.
std::int64_t ScrollBarBase::Clamp(std::int64_t position) const { return std::clamp(position, minimum_, maximum_); }

bool ScrollBarBase::StorePosition(std::int64_t position) {
  position = Clamp(position);
  if (position == position_) return false;
  position_ = position;
  InvalidateAll();
  return true;
}

void ScrollBarBase::SetRange(std::int64_t minimum, std::int64_t span, std::int64_t page, std::int64_t position) {
  // The order matters: the page is cut to the new span, and the position to the new maximum.
  // Minimum 0, span 100 and page 30 give maximum 70, so position 90 becomes 70; a page of 150 is
  // cut to 100 and pins the position to the minimum.
  span_ = std::max<std::int64_t>(span, 0);
  page_ = std::clamp<std::int64_t>(page, 0, span_);
  minimum_ = minimum;
  maximum_ = minimum + span_ - page_;
  position_ = Clamp(position);
  InvalidateAll();
}

void ScrollBarBase::SetPosition(std::int64_t position) { StorePosition(position); }

void ScrollBarBase::LineUp() { StorePosition(position_ - lineStep); }
void ScrollBarBase::LineDown() { StorePosition(position_ + lineStep); }
void ScrollBarBase::PageUp() { StorePosition(position_ - page_); }
void ScrollBarBase::PageDown() { StorePosition(position_ + page_); }

void ScrollBarBase::ScrollByNotches(float notches) {
  // In double precision, so that positions beyond 2^24 units step exactly.
  const double wanted = std::trunc(static_cast<double>(position_) - static_cast<double>(lineStep) * notches);
  // Clamped while still a double, since converting an out-of-range value to an integer is
  // undefined. Position 10 with line step 1 and 1.5 notches gives 8.5, truncated to 8.
  StorePosition(static_cast<std::int64_t>(std::clamp(wanted, static_cast<double>(minimum_),
                                                     static_cast<double>(maximum_))));
}

void ScrollBarBase::AnnounceIfMoved(std::int64_t before) {
  if (position_ == before) return;
  WidgetEvent event;
  event.code = kEventScrollChanged;
  // The bar's address lets an owner of several bars tell which one moved, as
  // ScrollPane::HandleEvent does.
  event.data1 = reinterpret_cast<std::uintptr_t>(this);
  SendEvent(event);
}

void ScrollBarBase::RunPart(std::int32_t part) {
  switch (part) {
    case kScrollFirstButton:
      LineUp();
      break;
    case kScrollSecondButton:
      LineDown();
      break;
    case kScrollTrackBefore:
      PageUp();
      break;
    case kScrollTrackAfter:
      PageDown();
      break;
    default:
      break;
  }
}

void ScrollBarBase::ArmRepeat() {
  if (repeatTimer_ == nullptr) repeatTimer_ = MakeRepeatTimer(repeatCallback_);
  // The long first wait keeps a short click to one step; OnRepeatTick then switches to the short
  // interval.
  repeatInterval_ = kFirstRepeatMs;
  repeatTimer_->Start(kFirstRepeatMs);
}

void ScrollBarBase::StopRepeat() {
  if (repeatTimer_ == nullptr) return;
  // The timer goes before pending calls are cancelled, so that it cannot add another one
  // afterwards. Resetting the pointer also makes IsRepeating false.
  repeatTimer_->Stop();
  repeatTimer_.reset();
  repeatCallback_.CancelPending();
  repeatInterval_ = 0;
}

bool ScrollBarBase::OnLeftDown(WidgetEvent& event) {
  if (!images_) return true;
  const Rect face = Face();
  const std::int64_t before = position_;
  pressedPart_ = images_->HitTest(face, {event.x, event.y}, span_, page_, position_ - minimum_);
  if (pressedPart_ == 0) return true;
  if (pressedPart_ == kScrollThumb) {
    const Rect thumb = images_->ThumbRect(face, span_, page_, position_ - minimum_);
    // The distance from the thumb's start to the pointer, kept for the whole drag so that the
    // thumb does not jump: a press at 50 on a thumb starting at 42 stores 8.
    dragOffset_ = (IsVertical() ? event.y : event.x) - AlongOf(thumb, IsVertical());
    BeginChange();
  } else {
    RunPart(pressedPart_);
  }
  AnnounceIfMoved(before);
  // A button or track press has made its first step already and now repeats; a thumb follows the
  // mouse and needs no timer.
  if (pressedPart_ != kScrollThumb) ArmRepeat();
  SetCapture();
  InvalidateAll();
  return true;
}

void ScrollBarBase::OnRepeatTick() {
  if (pressedPart_ == 0 || pressedPart_ == kScrollThumb) return;
  const std::int64_t before = position_;
  RunPart(pressedPart_);
  AnnounceIfMoved(before);
  // The event just sent may have ended the press and destroyed the timer, hence the null test. The
  // timer is restarted on the first tick only.
  if (repeatTimer_ != nullptr && repeatInterval_ != kRepeatMs) {
    repeatInterval_ = kRepeatMs;
    repeatTimer_->Start(kRepeatMs);
  }
}

// Needs a skin, which OnMouseMove checks. A face of length 200 starting at 3 with thickness 16 has
// trackStart 20 and track 200 - 34 - 16 = 150. If the thumb rectangle is 46 long, thumb is 30 and
// free is 120; span 500 and page 100 then turn s = 60 into offset 400 * 60 / 120 = 200.
std::int64_t ScrollBarBase::OffsetForThumbAt(std::int32_t along) const {
  const bool vertical = IsVertical();
  const Rect face = Face();
  const std::int32_t a = images_->thickness;
  const std::int32_t trackStart = AlongOf(face, vertical) + a + 1;
  const std::int64_t s = along - dragOffset_ - trackStart;
  const std::int64_t track = LengthAlong(face, vertical) - 2 * (a + 1) - a;
  const std::int64_t thumb = LengthAlong(images_->ThumbRect(face, span_, page_, 0), vertical) - a;
  const std::int64_t free = track - thumb;
  const std::int64_t travel = span_ - page_;
  if (s <= 0 || travel <= 0) return 0;
  // A thumb touching the track's end means the last offset, so rounding cannot keep the maximum
  // out of reach.
  if (s + thumb >= track) return travel;
  if (free <= 0) return 0;
  // The inverse of the skin's thumb placement: with more units than track
  // pixels the thumb moves proportionally; with fewer, offset 1 is the
  // first that leaves the start.
  std::int64_t offset = span_ > track ? travel * s / free : (travel > 1 ? (travel - 1) * s / free + 1 : travel);
  offset = std::clamp<std::int64_t>(offset, 0, travel);
  // One step toward the offset whose thumb starts where the pointer wants
  // it, both measured from the track's start.
  const auto startAt = [&](std::int64_t o) {
    return AlongOf(images_->ThumbRect(face, span_, page_, o), vertical) - trackStart;
  };
  // Integer division can miss by one. It steps back when the thumb would start past the pointer's
  // wish, and forward only if the next offset still does not.
  if (startAt(offset) > s && offset > 0)
    --offset;
  else if (startAt(offset) < s && offset < travel && startAt(offset + 1) <= s)
    ++offset;
  return offset;
}

bool ScrollBarBase::OnMouseMove(WidgetEvent& event) {
  if (pressedPart_ != kScrollThumb || !images_) return false;
  const std::int64_t wanted = minimum_ + OffsetForThumbAt(IsVertical() ? event.y : event.x);
  const std::int64_t before = position_;
  if (StorePosition(wanted)) {
    OnChanged();
    AnnounceIfMoved(before);
  }
  return true;
}

// The one place where a press ends. With no press it does nothing, so a repeated call is harmless.
void ScrollBarBase::OnCaptureLost() {
  if (pressedPart_ == 0) return;
  pressedPart_ = 0;
  StopRepeat();
  InvalidateAll();
}

void ScrollBarBase::ReleaseOwnCapture() {
  // Checked first, so that a capture held by another widget is left alone.
  if (Captured() == this) ReleaseCapture();
}

bool ScrollBarBase::OnLeftUp(WidgetEvent&) {
  ReleaseOwnCapture();
  return true;
}

// A right press also breaks off a held left press or a drag.
bool ScrollBarBase::OnRightDown(WidgetEvent&) {
  ReleaseOwnCapture();
  return true;
}

bool ScrollBarBase::OnRightUp(WidgetEvent&) { return true; }

bool ScrollBarBase::OnWheel(WidgetEvent& event) {
  const std::int64_t before = position_;
  ScrollByNotches(static_cast<float>(event.data2));
  AnnounceIfMoved(before);
  return true;
}
