// The pan slider's value bubble: with the slider-with-value-popup control
// type the pan value shows above the slider while the pointer is over it or
// drags it.
#include "editor/profiles/mixer_region_type.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_strip.h"
#include "regions/mixer/mixer_strip_panel.h"
#include "regions/rack/rack_hint_text.h"

void MixerStrip::UpdatePanHint() {
  const Track* fader = GetFaderTrack();
  const bool shown = panel_.Settings().controlType == MixerControlType::kSliderPopup && !panIsDial_ &&
                     fader != nullptr && !panRect_.IsEmpty() && (hoverZone_ == kPanZone || dragMode_ == kPanDrag);
  if (!shown) {
    if (hoverZone_ != kGridZone) HideHint();
    return;
  }
  std::wstring text;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    text = ReadoutHintText(ReadoutKind::kPan, fader->GetPan(), L"");
  }
  ShowHint({text}, panRect_);
}
