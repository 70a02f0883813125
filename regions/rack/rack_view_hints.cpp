// The rack's two bubbles: the value of the hovered readout (with the
// slider-and-bubble control type) and, over a selector, why its track does
// not work as configured.
#include "core/project_lock.h"
#include "editor/tracks/track_status_text.h"
#include "editor/view/editor_view_services.h"
#include "gui/hints/hint_placement.h"
#include "model/objects/database_object.h"
#include "model/tracks/track.h"
#include "regions/rack/rack_hint_text.h"
#include "regions/rack/rack_view.h"

namespace {

constexpr int kHintWidth = 300;

}  // namespace

bool RackView::PlaceHint(HintBubble& bubble, const Rect& anchor) {
  return PlaceHintOverRoot(bubble, *this, anchor, kHintAbove);
}

void RackView::ShowReadoutHint() {
  const ParameterReadout* readout = ReadoutOf(hoverRow_, hoverReadout_);
  const Track* track = RowTrack(hoverRow_);
  // Only the slider with a value bubble shows one, and never while a row
  // moves or an object is dragged over the rack.
  if (options_.controlType != 3 || dragState_ >= 2 || readout == nullptr || track == nullptr)
    return HideReadoutHint();
  std::wstring text;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const DatabaseObject* bus = track->GetDeviceMap();
    text = ReadoutHintText(readout->kind, ReadTrackValue(readout->kind, *track), bus != nullptr ? bus->GetName() : L"");
  }
  if (text == valueText_ && valueBubble_ && valueBubble_->Parent() != nullptr) return;
  valueText_ = text;
  if (!valueBubble_) valueBubble_ = std::make_unique<HintBubble>();
  valueBubble_->SetLayout(kHintWidth, metrics_.buttonSize * 5 / 18, ThemeColorRef(3), ThemeColorRef(1));
  valueBubble_->SetText(text, GetEditorViewServices().normalFont);
  PlaceHint(*valueBubble_, readout->rect);
}

void RackView::HideReadoutHint() {
  valueText_.clear();
  if (valueBubble_) valueBubble_->Detach();
}

void RackView::ShowStatusHint(int rowIndex) {
  bool status = false;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (const Track* track = RowTrack(rowIndex)) {
      const InstanceSlotFlags slot = InstanceSlotFlagsOf(token, *track);
      status = HasTrackStatus(*track, slot);
      if (status) {
        if (!statusBubble_) statusBubble_ = std::make_unique<HintBubble>();
        const Font* font = GetEditorViewServices().normalFont;
        TrackStatusText(*track, slot, *statusBubble_, 1.0, {font, font});
      }
    }
  }
  if (!status) return HideStatusHint();
  PlaceHint(*statusBubble_, Row(rowIndex).selector.GetRect());
}

void RackView::HideStatusHint() {
  if (statusBubble_) statusBubble_->Detach();
}

bool RackView::ShowsStatusHint() const noexcept { return statusBubble_ && statusBubble_->Parent() != nullptr; }
