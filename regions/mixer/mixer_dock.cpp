/*
 * Creates, lays out and removes a strip panel held in a scroll pane. Layout can run repeatedly: it
 * makes missing parts, refreshes the panel's settings and cuts the dock's share from the content
 * rectangle. A dock without strips loses its pane but keeps its panel, while Remove drops both.
 */
#include "regions/mixer/mixer_dock.h"

#include <algorithm>

namespace {

constexpr std::int32_t kDockFaderHeight = 100;

}  // namespace

MixerDock::~MixerDock() { Remove(); }

void MixerDock::Remove() {
  if (panel_ != nullptr) {
    // The panel's parent is the pane's content, so it is detached before the pane goes.
    panel_->SetParent(nullptr);
    panel_->SetArrangement(nullptr);
  }
  panel_.reset();
  if (pane_ != nullptr) pane_->SetParent(nullptr);
  pane_.reset();
}

void MixerDock::LayoutStrips(LockToken& token, std::int32_t height) {
  panel_->LayoutStrips(token, std::max(height, 0), kDockFaderHeight, filter_);
}

bool MixerDock::Layout(LockToken& token, const MixerDockContext& context, MixerDockMode mode, std::int32_t third,
                       Rect& content) {
  if (mode == MixerDockMode::kNone || third < kSmallestThird || context.settings == nullptr) {
    Remove();
    return false;
  }
  // The signal is connected only on creation, so repeated layouts do not connect it again.
  if (panel_ == nullptr) {
    panel_ = std::make_unique<MixerStripPanel>();
    if (context.relayout != nullptr) context.relayout->ConnectTo(panel_->LayoutChanged);
    if (context.scrollIntoView) {
      MixerStripPanel* panel = panel_.get();
      panel_->scrollIntoView = [panel, scroll = context.scrollIntoView](const Rect& r) { scroll(*panel, r); };
    }
  }
  panel_->SetMetrics(context.metrics);
  panel_->SetMeterSource(context.meters);
  panel_->SetSettings(*context.settings);
  panel_->SetZoomFactor(1.0);
  panel_->SetView(context.view);
  panel_->SetArrangement(context.arrangement);
  // A first estimate of the strip height, checked again below once the scroll bars are settled.
  const std::int32_t used = pane_ != nullptr ? pane_->Viewport().RectRef().height : content.height;
  LayoutStrips(token, used);
  if (panel_->StripCount() == 0) {
    panel_->SetParent(nullptr);
    if (pane_ != nullptr) pane_->SetParent(nullptr);
    pane_.reset();
    return false;
  }
  if (pane_ == nullptr) {
    pane_ = std::make_unique<ScrollPane>();
    pane_->SetParent(context.region);
    panel_->SetParent(&pane_->Content());
  }
  const std::int32_t spacing = context.metrics.spacing;
  // A panel 250 wide with a third of 200 gets 200 and scrolls horizontally.
  const std::int32_t width = std::min(panel_->RectRef().width, third);
  const bool left = mode == MixerDockMode::kLeft;
  // Placed before content is narrowed, since it uses the old edges. A left dock of 200 with
  // spacing 4 turns content from x 0, width 900 into x 204, width 696.
  pane_->SetRect({left ? content.x : content.x + content.width - width, content.y, width, content.height});
  if (left) content.x += spacing + width;
  content.width = std::max(content.width - spacing - width, 0);
  pane_->SetContentSize(panel_->RectRef().width, panel_->RectRef().height);
  const std::uint32_t bars = panel_->RectRef().width > pane_->Viewport().RectRef().width ? ScrollPane::kScrollHorizontally : 0;
  const bool changed = context.configure ? context.configure(*pane_, bars) : false;
  // Scroll bars can change the viewport's height, and the strips must be laid out to the final
  // one.
  if (changed || pane_->Viewport().RectRef().height != used) {
    LayoutStrips(token, pane_->Viewport().RectRef().height);
    pane_->SetContentSize(panel_->RectRef().width, panel_->RectRef().height);
  }
  pane_->UpdateScrollBars();
  return true;
}

// Shown reflects the last layout, so both docks must be laid out before this is asked.
MixerStripPanel::Filter MainPanelFilter(const MixerDock& master, const MixerDock& bus) noexcept {
  return {!master.Shown(), !bus.Shown(), true};
}
