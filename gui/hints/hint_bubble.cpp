#include "gui/hints/hint_bubble.h"

#include <algorithm>

#include "gui/hints/hint_text_metrics.h"
#include "gui/images/image_registry.h"

namespace {

int shownBubbles = 0;

Bitmap* ArrowFor(std::int32_t side) {
  ImageRegistry* registry = CurrentImageRegistry();
  if (registry == nullptr) return nullptr;
  int slot = kArrowUpButton;
  switch (side) {
    case kHintLeft:
      slot = kArrowRightButton;  // points right, at the anchor
      break;
    case kHintRight:
      slot = kArrowLeftButton;
      break;
    case kHintAbove:
      slot = kArrowDownButton;
      break;
    default:
      slot = kArrowUpButton;
      break;
  }
  return &registry->ProgramImage(slot);
}

// The side after the room test: flipped when the bubble does not fit and
// the opposite side has more space.
std::int32_t FlippedSide(std::int32_t side, const Rect& a, PixelSize parent, PixelSize bubble, std::int32_t m) {
  const std::int32_t arrow = HintBubble::kArrowSize;
  switch (side) {
    case kHintLeft:
      return a.x - m - arrow < bubble.width && a.x < parent.width - a.width - a.x ? kHintRight : side;
    case kHintAbove:
      return a.y - m - arrow < bubble.height && a.y < parent.height - a.height - a.y ? kHintBelow : side;
    case kHintRight:
      return parent.width - m - a.x - a.width - arrow < bubble.width && parent.width - a.width - a.x < a.x
                 ? kHintLeft
                 : side;
    case kHintBelow:
      return parent.height - m - a.y - a.height - arrow < bubble.height && parent.height - a.height - a.y < a.y
                 ? kHintAbove
                 : side;
    default:
      return side;
  }
}

// Keeps a bubble edge inside [m, limit - m] without losing the arrow.
std::int32_t ClampAlong(std::int32_t start, std::int32_t length, std::int32_t arrow, std::int32_t limit,
                        std::int32_t m) {
  if (start < m) return std::min(arrow, m);
  if (start + length > limit - m) return std::max(m, std::max(limit - m, arrow + HintBubble::kArrowSize) - length);
  return start;
}

}  // namespace

HintBubble::HintBubble() { height_ = 2 * margin_; }

HintBubble::~HintBubble() {
  if (counted_) --shownBubbles;
}

int HintBubble::ShownCount() noexcept { return shownBubbles; }

void HintBubble::OnShown(bool shown) {
  if (shown == counted_) return;
  counted_ = shown;
  shownBubbles += shown ? 1 : -1;
}

void HintBubble::Clear() {
  lines_.clear();
  lineFonts_.clear();
  lineOffsets_.clear();
  width_ = 0;
  // The top and bottom margins stay, so that lines added later start
  // inside the bubble.
  height_ = 2 * margin_;
  pendingGap_ = 0;
}

void HintBubble::SetLayout(std::int32_t wrapWidth, std::int32_t margin, ColorValue textColor,
                           ColorValue backgroundColor) {
  wrapWidth_ = wrapWidth;
  margin_ = margin;
  textColor_ = textColor;
  backgroundColor_ = backgroundColor;
  Clear();
}

void HintBubble::AddLine(const std::wstring& text, const Font* font) {
  height_ += pendingGap_;
  pendingGap_ = 0;
  lines_.push_back(text);
  lineFonts_.push_back(font);
  lineOffsets_.push_back(height_ - margin_);
  const PixelSize size = MeasureWrappedTextIn(font, text, wrapWidth_);
  width_ = std::max(width_, size.width + 2 * margin_);
  height_ += size.height;
}

void HintBubble::AddHeight(std::int32_t pixels) { height_ += pixels; }

void HintBubble::SetText(const std::wstring& text, const Font* font) {
  const std::int32_t halfLine = LineHeightOf(font) / 2;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of(L"\r\n", start);
    const std::size_t stop = end == std::wstring::npos ? text.size() : end;
    if (stop > start)
      AddLine(text.substr(start, stop - start), font);
    else
      pendingGap_ += halfLine;  // two breaks in a row
    if (end == std::wstring::npos) break;
    start = end + 1;
    if (text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
  }
  pendingGap_ += halfLine;
}

bool HintBubble::Place(const Rect& anchor, std::int32_t side, Widget& parent) {
  if (width_ <= 0 || height_ <= 0) return false;
  const PixelSize p{parent.RectRef().width, parent.RectRef().height};
  const std::int32_t w = width_;
  const std::int32_t h = height_;
  const std::int32_t m = margin_;
  const Rect& a = anchor;
  side = FlippedSide(side, a, p, {w, h}, m);
  side_ = side;
  if (side == kHintLeft || side == kHintRight) {
    arrowX_ = side == kHintLeft ? a.x - kArrowSize : a.Right();
    bubbleX_ = side == kHintLeft ? a.x - kArrowSize - w : a.Right() + kArrowSize;
    arrowY_ = a.y + a.height / 2 - 8;
    bubbleY_ = ClampAlong(a.y + a.height / 2 - h / 2, h, arrowY_, p.height, m);
    arrowImage_ = ArrowFor(side);
  } else if (side == kHintAbove || side == kHintBelow) {
    arrowX_ = a.x + a.width / 2 - 8;
    arrowY_ = side == kHintAbove ? a.y - kArrowSize : a.Bottom();
    bubbleY_ = side == kHintAbove ? a.y - kArrowSize - h : a.Bottom() + kArrowSize;
    bubbleX_ = ClampAlong(a.x + a.width / 2 - w / 2, w, arrowX_, p.width, m);
    arrowImage_ = ArrowFor(side);
  }
  // Room for the drop shadow (3 at the sides, 2 above, 4 below) and the arrow.
  const std::int32_t left = std::min(arrowX_, bubbleX_ - 3);
  const std::int32_t top = std::min(arrowY_, bubbleY_ - 2);
  const std::int32_t right = std::max(bubbleX_ + w + 3, arrowX_ + kArrowSize);
  const std::int32_t bottom = std::max(bubbleY_ + h + 4, arrowY_ + kArrowSize);
  SetRect({left, top, right - left, bottom - top});
  arrowX_ -= left;
  arrowY_ -= top;
  bubbleX_ -= left;
  bubbleY_ -= top;
  if (content != nullptr) {
    content->SetPosition(bubbleX_, bubbleY_);
    content->SetParent(this);
  }
  BringToFront(&parent);
  InvalidateAll();
  return true;
}
