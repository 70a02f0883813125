/*
 * Builds the two knobs and the strip, stacks them, and repaints them as the plug-in's values
 * change. Showing the editor sets up the following of the parameters, places the children and
 * takes a first look; later notifications arrive at RefreshThunk, which takes the project lock and
 * calls Refresh. The upper knob and the strip show the same parameter, so they are repainted
 * together.
 */
#include "fxeditors/pitch_editor.h"

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "devices/hosting/hosted_device.h"
#include "fxeditors/edited_parameters_follower.h"
#include "fxeditors/effect_editor_services.h"
#include "model/devices/own_effect_parameters.h"

namespace {

constexpr std::int32_t kPitch = 0;
constexpr std::int32_t kMix = 1;

}  // namespace

PitchEditor::PitchEditor(HostedDevice* instance, Track& track, EffectEditorMode mode)
    : EffectEditor(instance, &track, mode) {
  id = kElementId;
  // The origin is dial position 5000, the middle, since no transposition lies halfway along the
  // range; the mix knob keeps the origin 0.
  pitch_.Setup(this, kPitch, GetText(text_id::tolvo_pitch), GetParameterDefault(kOwnPitchId, kPitch),
               KnobControl::kDialMaximum / 2);
  pitch_.id = 65785;
  mix_.Setup(this, kMix, GetText(text_id::tolvo_mix), GetParameterDefault(kOwnPitchId, kMix));
  mix_.id = 65786;
  for (KnobControl* knob : {&pitch_, &mix_}) knob->compact = false;
  pitch_.SetParent(this);
  strip_.SetParent(this);
  mix_.SetParent(this);
  const EffectEditorServices& services = TheEffectEditorServices();
  // Leaves the strip two button heights: with buttonSize 20 and spacing 4 the height is 100, and
  // PlaceChildren gives the strip 100 - 5 - 4 - 48 - 3 = 40.
  SetSize(static_cast<std::int32_t>(services.textScale * 400.0f), 4 * services.buttonSize + 2 * services.Spacing() + 12);
}

PitchEditor::~PitchEditor() {
  // Closed before the children are detached, so no notification reaches an editor that is partly
  // taken down.
  refresh_.Close();
  pitch_.Detach();
  strip_.Detach();
  mix_.Detach();
}

std::int32_t PitchEditor::MinimumHeight() const {
  const EffectEditorServices& services = TheEffectEditorServices();
  // One buttonSize less than the initial height, which shrinks the strip to a single button
  // height.
  return 3 * services.buttonSize + 2 * services.Spacing() + 12;
}

void PitchEditor::Layout(PixelSize available, bool fill, PixelSize fallback) {
  ApplySize(SizeForMinimum(available, fill, fallback, MinimumHeight(), TheEffectEditorServices().Spacing()));
}

void PitchEditor::OnResized() { PlaceChildren(); }

void PitchEditor::PlaceChildren() {
  const EffectEditorServices& services = TheEffectEditorServices();
  const std::int32_t s = services.Spacing();
  const std::int32_t b = s + 1;
  const std::int32_t k = services.buttonSize + 4;
  const std::int32_t w = RectRef().width;
  const std::int32_t h = RectRef().height;
  pitch_.SetRect({b, b, w - 2 * b, k});
  pitch_.PlaceDial();
  // The strip takes what the two fixed-height knobs leave, with one pixel between neighbours and
  // the same margin b above and below the stack.
  const Rect strip{b, b + k + 1, w - 2 * b, h - b - s - 2 * k - 3};
  strip_.SetRect(strip);
  mix_.SetRect({b, strip.Bottom() + 1, w - 2 * b, k});
  mix_.PlaceDial();
}

void PitchEditor::RefreshThunk(void* owner) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  static_cast<PitchEditor*>(owner)->Refresh();
}

void PitchEditor::Refresh() {
  HostedDevice* instance = Instance();
  if (instance == nullptr) return;
  const float pitch = instance->GetParameter(kPitch);
  // The cache starts at -1, outside the 0..1 values, so the first look repaints everything.
  if (pitch != cache_[0]) {
    cache_[0] = pitch;
    pitch_.InvalidateAll();
    strip_.InvalidateAll();
  }
  const float mix = instance->GetParameter(kMix);
  if (mix != cache_[1]) {
    cache_[1] = mix;
    mix_.InvalidateAll();
  }
}

void PitchEditor::OnShown(bool shown) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (FollowEditedParameters(*this, refresh_, shown) == nullptr) return;
  PlaceChildren();
  Refresh();
}
