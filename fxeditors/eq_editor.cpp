/*
 * Keeps six band strips and the response view in step with a device's 30 parameters, five to a
 * band. The parameter signal leads to SyncFromParameters, which compares each value with cache_,
 * updates the controls concerned and refreshes the view once. In the other direction HandleEvent
 * finds the clicked button and ToggleBand writes the parameter, leaving the controls to the next
 * sync. Layout decides whether the strips are children of the editor or detached, and the
 * parameter signal is connected only while the editor is shown.
 */
#include "fxeditors/eq_editor.h"

#include <algorithm>
#include <string>

#include "core/catalogue/text_catalogue.h"
#include "devices/hosting/hosted_device.h"
#include "fxeditors/eq_band_commands.h"
#include "fxeditors/effect_editor_services.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/own_effect_parameters.h"

namespace {

constexpr std::int32_t kEnable = 0;
constexpr std::int32_t kType = 1;
constexpr std::int32_t kFrequency = 2;
constexpr std::int32_t kGain = 3;
constexpr std::int32_t kQ = 4;

std::int32_t TextWidth(const wchar_t* text) {
  return MeasureWrappedTextIn(TheEffectEditorServices().normalFont, text, 0).width;
}

float DefaultOf(std::int32_t parameter) { return GetParameterDefault(kOwnEqualizerId, parameter); }

}  // namespace

EqEditor::EqEditor(HostedDevice* instance, Track& track, EffectEditorMode mode)
    : EffectEditor(instance, &track, mode), view_(*this) {
  id = kElementId;
  // No value in 0..1 equals -1, so the first sync treats each parameter as changed and sets up all
  // the controls.
  cache_.fill(-1.0f);
  for (std::int32_t b = 0; b < kBandCount; ++b) {
    const std::size_t i = std::size_t(b);
    // Parameters lie band after band, so the gain of the third band (b = 2) is 5 * 2 + 3 = 13.
    const std::int32_t base = 5 * b;
    enable_[i].SetLabel(std::to_wstring(b + 1));
    enable_[i].id = 65779;
    types_[i].Setup(this, base + kType, std::to_wstring(b + 1), DefaultOf(base + kType));
    types_[i].id = 65780;
    freq_[i].Setup(this, base + kFrequency, L"Freq", DefaultOf(base + kFrequency));
    freq_[i].id = 65781;
    gain_[i].Setup(this, base + kGain, L"Gain", DefaultOf(base + kGain), KnobControl::kDialMaximum / 2);
    gain_[i].id = 65782;
    q_[i].Setup(this, base + kQ, L"Q", DefaultOf(base + kQ));
    q_[i].id = 65783;
    for (KnobControl* k : {static_cast<KnobControl*>(&types_[i]), &freq_[i], &gain_[i], &q_[i]}) {
      k->compact = false;
      k->showLabel = false;
    }
  }
  view_.SetParent(this);
  // Stays connected for the editor's lifetime, unlike parameters_, which OnShown connects and
  // disconnects.
  highlight_.ConnectTo(view_.DragChanged);
  const float scale = TheEffectEditorServices().textScale;
  // Only the height follows the text scale: 1.5 gives 400 + 100 = 500.
  SetSize(600, 400 + static_cast<std::int32_t>(200.0f * (scale - 1.0f)));
}

EqEditor::~EqEditor() {
  // The callbacks are closed first so that none reaches an editor being torn down. The view and
  // strips are members, destroyed before the base class, so they leave the widget tree here.
  highlight_.Close();
  parameters_.Close();
  view_.Detach();
  DetachStrips();
}

void EqEditor::ParametersThunk(void* owner) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  static_cast<EqEditor*>(owner)->SyncFromParameters();
}

PixelSize EqEditor::MinimumFullSize() const {
  const std::int32_t bs = TheEffectEditorServices().buttonSize;
  const std::int32_t sp = TheEffectEditorServices().Spacing();
  const std::int32_t h = bs + 4;
  const std::int32_t widths = stripWidths_[0] + stripWidths_[1] + stripWidths_[2] + stripWidths_[3];
  // The widths are zero until Layout has measured them for a plug-in window. At this minimum
  // height Layout leaves the view 106 - 7 = 99 rows.
  return {widths + bs + 3 * sp + 5, 3 * sp + 6 * h + 106};
}

void EqEditor::DetachStrips() {
  for (std::int32_t b = 0; b < kBandCount; ++b) {
    const std::size_t i = std::size_t(b);
    for (Widget* w : {static_cast<Widget*>(&enable_[i]), static_cast<Widget*>(&types_[i]),
                      static_cast<Widget*>(&freq_[i]), static_cast<Widget*>(&gain_[i]), static_cast<Widget*>(&q_[i])})
      if (w->Parent() != nullptr) w->Detach();
  }
}

void EqEditor::PlaceStrips(std::int32_t width, std::int32_t height) {
  const std::int32_t bs = TheEffectEditorServices().buttonSize;
  const std::int32_t sp = TheEffectEditorServices().Spacing();
  const std::int32_t h = bs + 4;
  // With buttons of 20, spacing 4 and height 262, h is 24 and y0 is 108. The last strip starts at
  // 108 + 5 * 25 = 233 and ends at 257, which leaves spacing + 1 below it.
  const std::int32_t y0 = height - 6 * h - sp - 6;
  const std::int32_t x0 = (width - MinimumFullSize().width + 2 * sp) / 2;
  for (std::int32_t b = 0; b < kBandCount; ++b) {
    const std::size_t i = std::size_t(b);
    const std::int32_t y = y0 + b * (h + 1);
    if (enable_[i].Parent() != this) enable_[i].SetParent(this);
    enable_[i].SetRect({x0, y + (h - bs) / 2, bs, bs});
    std::int32_t x = x0 + bs + sp + 1;
    // The order has to match stripWidths_: type, frequency, gain, Q.
    KnobControl* controls[] = {&types_[i], &freq_[i], &gain_[i], &q_[i]};
    for (std::size_t c = 0; c < 4; ++c) {
      KnobControl& k = *controls[c];
      if (k.Parent() != this) k.SetParent(this);
      k.SetRect({x, y, stripWidths_[c], h});
      if (k.showKnob) k.PlaceDial();
      x += stripWidths_[c] + 1;
    }
  }
}

void EqEditor::Layout(PixelSize available, bool fill, PixelSize /*fallback*/) {
  const std::int32_t bs = TheEffectEditorServices().buttonSize;
  const std::int32_t sp = TheEffectEditorServices().Spacing();
  const std::int32_t h = bs + 4;
  const bool window = Mode() == EffectEditorMode::PluginWindow;
  if (window) {
    // Measured before MinimumFullSize, which sums these widths. The sample texts stand for wide
    // values, so the columns do not shift as the values change.
    stripWidths_ = {TextWidth(L"Band reject") + 3 * sp, TextWidth(L"0000.0 Hz") + 2 * sp + h,
                    TextWidth(L"-00.0 dB") + 2 * sp + h, TextWidth(L"0.000 oct") + 2 * sp + h};
  }
  const PixelSize minimum = MinimumFullSize();
  Rect viewRect;
  if (window && available.width >= minimum.width && available.height >= minimum.height) {
    const PixelSize size{available.width, fill ? available.height : minimum.height};
    ApplySize(size);
    viewRect = {sp, sp, size.width - 2 * sp, size.height - 6 * h - 3 * sp - 7};
    PlaceStrips(size.width, size.height);
  } else {
    // Or-ing 1 makes the height odd, and the view's height with it, so 0 dB falls on the exact
    // middle row. A width of 308 with spacing 4 gives (150 + 8) | 1 = 159 and a view of 151 rows,
    // 75 on either side of the middle.
    const std::int32_t height = fill ? available.height : (((available.width - 2 * sp) / 2 + 2 * sp) | 1);
    ApplySize({available.width, height});
    viewRect = {sp, sp, available.width - 2 * sp, height - 2 * sp};
    DetachStrips();
  }
  const Rect old = view_.RectRef();
  if (old.x != viewRect.x || old.y != viewRect.y || old.width != viewRect.width || old.height != viewRect.height)
    view_.SetRect(viewRect);
  view_.fineGrid = available.width - 2 * sp >= 300;
}

void EqEditor::OnShown(bool shown) {
  if (!shown) {
    parameters_.DisconnectFromAll();
    // Disconnecting stops new callbacks; this drops one that is already waiting, so a hidden
    // editor does not sync.
    parameters_.CancelPending();
    return;
  }
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (HostedDevice* instance = Instance()) {
    parameters_.ConnectTo(instance->ParameterEdited);
    // Catches up with whatever changed while the editor was hidden and not connected.
    SyncFromParameters();
  }
}

// Reads the band's state from cache_, so the new value has to be stored there before the call. The
// gain knob is live only when the band is on and its type has a gain.
void EqEditor::SetGainDimmed(std::int32_t band) {
  const std::size_t i = std::size_t(band);
  const bool on = cache_[std::size_t(5 * band + kEnable)] >= 0.5f;
  const bool hasGain = EqBandTypeHasGain(EqBandTypeOfValue(cache_[std::size_t(5 * band + kType)]));
  gain_[i].SetDimmed(!(on && hasGain));
}

void EqEditor::SyncFromParameters() {
  HostedDevice* instance = Instance();
  if (instance == nullptr) return;
  bool changed = false;
  for (std::int32_t p = 0; p < kParameterCount; ++p) {
    const float value = instance->GetParameter(p);
    float& cached = cache_[std::size_t(p)];
    if (value == cached) continue;
    cached = value;
    changed = true;
    const std::int32_t band = p / 5;
    const std::size_t i = std::size_t(band);
    switch (p % 5) {
      case kEnable: {
        const bool on = value >= 0.5f;
        enable_[i].SetHighlighted(on);
        types_[i].SetDimmed(!on);
        freq_[i].SetDimmed(!on);
        q_[i].SetDimmed(!on);
        // On the first sync the band's type is still -1 in the cache at this point; the type case
        // that follows calls SetGainDimmed again with the real one.
        SetGainDimmed(band);
        break;
      }
      case kType:
        types_[i].InvalidateAll();
        q_[i].InvalidateAll();
        SetGainDimmed(band);
        break;
      case kFrequency:
        freq_[i].InvalidateAll();
        break;
      case kGain:
        gain_[i].InvalidateAll();
        break;
      default:
        q_[i].InvalidateAll();
        break;
    }
  }
  // One refresh after the loop covers any number of changed parameters.
  if (changed) view_.Refresh();
}

void EqEditor::UpdateHighlights() {
  const std::int32_t first = view_.FirstDragParameter();
  const std::int32_t second = view_.SecondDragParameter();
  for (std::int32_t b = 0; b < kBandCount; ++b) {
    const std::size_t i = std::size_t(b);
    // A handle drag on the second band gives 7 and 8 and lights its Freq and Gain knobs; a Q drag
    // gives 9 and -1 and lights Q alone. With no drag both are -1, which matches no knob.
    freq_[i].SetActive(freq_[i].Parameter() == first);
    gain_[i].SetActive(gain_[i].Parameter() == second);
    q_[i].SetActive(q_[i].Parameter() == first);
  }
}

void EqEditor::ToggleBand(std::int32_t band, bool solo) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  HostedDevice* instance = Instance();
  if (instance == nullptr) return;
  if (solo) {
    // Solo writes all six bands, so the chosen one ends up on even if it was off before.
    for (std::int32_t b = 0; b < kBandCount; ++b) instance->SetParameter(5 * b + kEnable, b == band ? 1.0f : 0.0f);
    return;
  }
  // Flips the cached state, the one the button shows, rather than asking the device again.
  instance->SetParameter(5 * band + kEnable, cache_[std::size_t(5 * band + kEnable)] < 0.5f ? 1.0f : 0.0f);
}

bool EqEditor::HandleEvent(WidgetEvent& event) {
  // The press is only consumed; the band changes on the click that follows.
  if (event.code == kEventControlPressed) return true;
  if (event.code != kEventControlClicked) return false;
  // data1 carries the address of the control that sent the event. A click from any other control
  // matches no button and still counts as handled.
  for (std::int32_t b = 0; b < kBandCount; ++b)
    if (event.data1 == reinterpret_cast<std::uintptr_t>(&enable_[std::size_t(b)]))
      ToggleBand(b, (event.flags & kEventShift) != 0);
  return true;
}
