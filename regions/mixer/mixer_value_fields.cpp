// The faces of a panel's fader caps, shared by its strips, and the strip's
// own narrowed faces where a strip is too narrow for the panel's.
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/images/image_registry.h"
#include "regions/mixer/mixer_strip.h"
#include "regions/mixer/mixer_strip_panel.h"

namespace {

// Flat faces: the appearance's glass knobs are the sliders' own.
constexpr std::int32_t kValueFieldKind = 5;
constexpr int kHeldLightness = 30;

}  // namespace

void MixerStripPanel::UpdateValueFieldImages(bool force) {
  ImageRegistry* registry = CurrentImageRegistry();
  if (registry == nullptr) return;
  const PixelSize size{metrics_.valueTextWidth, metrics_.knobHeight};
  const PixelSize tall{metrics_.valueTextWidth, metrics_.faderCapHeight};
  const ColorValue color = ResolveThemeColor(TimelineColors().sliderKnobColor);
  const GeneratedImage* held = valueFieldImages_[0].Get();
  const GeneratedImage* heldTall = tallValueFieldImages_[0].Get();
  if (!force && held != nullptr && heldTall != nullptr && held->size == size && heldTall->size == tall &&
      valueFieldColors_[0] == color)
    return;
  for (int i = 0; i < 2; ++i) {
    valueFieldColors_[i] = i == 0 ? color : AdjustColorLightness(color, kHeldLightness);
    valueFieldImages_[i] = registry->GetGeneratedImage(size, kValueFieldKind, valueFieldColors_[i], 0);
    tallValueFieldImages_[i] = registry->GetGeneratedImage(tall, kValueFieldKind, valueFieldColors_[i], 0);
  }
}

void MixerStripPanel::ApplyColorSetup() {
  InvalidateAll();
  UpdateValueFieldImages(true);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  for (const auto& strip : strips_) {
    strip->UpdateColors(hold);
    strip->Rack().Refresh(hold);
    strip->InvalidateAll();
    strip->Header().InvalidateAll();
  }
}

GeneratedImage* MixerStrip::CapImage(bool tall, bool held, std::int32_t width) {
  GeneratedImage* shared = panel_.ValueFieldImage(tall, held);
  if (shared == nullptr || shared->size.width <= width) {
    ReleaseOwnCaps();
    return shared;
  }
  // Too narrow for the panel's face: one of the strip's own, of the same
  // kind and colour.
  SharedRef<GeneratedImage>& own = capImages_[held ? 1 : 0];
  const PixelSize size{width, shared->size.height};
  const GeneratedImage* made = own.Get();
  if (made == nullptr || made->size != size || made->color != shared->color || made->kind != shared->kind) {
    own = {};
    if (ImageRegistry* registry = CurrentImageRegistry())
      own = registry->GetGeneratedImage(size, shared->kind, shared->color, shared->roundness);
  }
  return own.Get();
}

void MixerStrip::ReleaseOwnCaps() noexcept {
  capImages_[0] = {};
  capImages_[1] = {};
}
