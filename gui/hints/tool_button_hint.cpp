#include "gui/hints/tool_button_hint.h"

#include "gui/widgets/window_application.h"

ToolButtonHint::ToolButtonHint(Widget& button, std::uint8_t& iconAlpha) : button_(button), iconAlpha_(iconAlpha) {}

ToolButtonHint::~ToolButtonHint() { pulseCallback_.Close(); }

std::uint8_t ToolButtonHint::PulseAlpha(std::uint32_t elapsedMs) {
  const std::uint32_t t = elapsedMs % kPulsePeriodMs;
  const std::uint32_t half = kPulsePeriodMs / 2;
  const std::uint32_t u = t < half ? t : kPulsePeriodMs - 1 - t;
  return static_cast<std::uint8_t>(255 - u * 224 / half);
}

void ToolButtonHint::Connect() {
  if (Signal* tick = CurrentWindowApplication().TickSignal()) pulseCallback_.ConnectTo(*tick);
}

void ToolButtonHint::Disconnect() {
  pulseCallback_.DisconnectFromAll();
  pulseCallback_.CancelPending();
}

void ToolButtonHint::SetPulsing(bool pulsing) {
  pulsing_ = pulsing;
  if (!pulsing) {
    Disconnect();
    return;
  }
  pulseStart_ = CurrentWindowApplication().NowMs();
  if (button_.IsShown()) Connect();
}

void ToolButtonHint::OnPulseTick() {
  const std::uint8_t alpha = PulseAlpha(CurrentWindowApplication().NowMs() - pulseStart_);
  if (alpha == iconAlpha_) return;
  iconAlpha_ = alpha;
  button_.InvalidateAll();
}

void ToolButtonHint::ShowHint() {
  if (Widget::Hovered() != &button_) return;
  Widget* root = &button_;
  while (root->Parent() != nullptr) root = root->Parent();
  Rect anchor = button_.GetRect();
  if (Widget* parent = button_.Parent()) {
    anchor.x += parent->AbsolutePosition().x - root->AbsolutePosition().x;
    anchor.y += parent->AbsolutePosition().y - root->AbsolutePosition().y;
  }
  if (!hint.Place(anchor, hintSide, *root)) hint.Detach();
}

void ToolButtonHint::OnHoverChanged(bool entered) {
  if (!entered) {
    if (hint.Parent() != nullptr) hint.Detach();
    return;
  }
  if (pulsing_) {
    SetPulsing(false);
    if (iconAlpha_ != 255) {
      iconAlpha_ = 255;
      button_.InvalidateAll();
    }
  }
  ShowHint();
}

void ToolButtonHint::OnShown(bool shown) {
  if (!shown) {
    Disconnect();
    hint.Detach();
  } else if (pulsing_) {
    Connect();
  }
}
