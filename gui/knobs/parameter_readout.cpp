#include "gui/knobs/parameter_readout.h"

#include <algorithm>
#include <cmath>

#include "gui/widgets/widget_event.h"
#include "model/tracks/track.h"

namespace {

void ApplyKnobSettings(ControlImage& knob, ReadoutKind kind) {
  const ReadoutKindInfo& info = InfoOf(kind);
  knob.minimum = info.minimum;
  knob.maximum = info.maximum;
  knob.range = info.steps;
  knob.origin = info.origin;
  knob.step = info.dragStep;
}

void ApplySliderSettings(SliderImage& slider, ReadoutKind kind) {
  const ReadoutKindInfo& info = InfoOf(kind);
  slider.minimum = info.minimum;
  slider.maximum = info.maximum;
  slider.defaultValue = info.sliderDefault;
  slider.decibelLaw = info.levelLaw;
}

bool IsLevelKind(ReadoutKind kind) { return kind == ReadoutKind::kGain || kind == ReadoutKind::kSend; }

}  // namespace

void ParameterReadout::Clear() {
  rect = {};
  knob.reset();
  if (slider) slider->ReleaseImages();
  slider.reset();
}

void ParameterReadout::Configure(ReadoutKind readoutKind, const Rect& area, bool sliderMode, std::int32_t sliderArea) {
  if (sliderMode ? !slider : !knob) {
    knob.reset();
    if (slider) slider->ReleaseImages();
    slider.reset();
    if (sliderMode) {
      slider = std::make_unique<SliderImage>();
    } else {
      knob = std::make_unique<ControlImage>();
      knob->color = ThemeColorRef(0);
      knob->step = 1;
    }
  }
  kind = readoutKind;
  rect = area;
  if (!sliderMode) {
    ApplyKnobSettings(*knob, kind);
    const std::int32_t d = rect.height / 2;
    knob->SetSize({rect.x + rect.width - d - 2, rect.y + d}, d - 1);
    return;
  }
  ApplySliderSettings(*slider, kind);
  sliderAreaWidth = sliderArea;
  Layout();
}

void ParameterReadout::Layout() {
  if (!slider) return;
  if (valueTextWidth == -1) valueTextWidth = MeasureReadoutValueWidth(InfoOf(kind).widestSample);
  Rect track{rect.x + rect.width - sliderAreaWidth + 2, rect.y, sliderAreaWidth - valueTextWidth - 4, rect.height};
  PixelSize knobFace = knobSize;
  if (knobFace.width == 0 || knobFace.height == 0) {
    const std::int32_t side = std::min((rect.height - 6) | 1, 11);
    knobFace = {side, side};
  }
  // No room for the knob: no slider is shown.
  if (track.width < knobFace.height) track.width = 0;
  slider->SetRect(track, knobFace);
}

void ParameterReadout::BeginDrag(const Track& track, const WidgetEvent& event) {
  if (edits != nullptr) edits->BeginEdit();
  const std::int32_t value = ReadTrackValue(kind, track);
  if (knob) {
    knobDragging = true;
    knob->directDrag = (event.flags & kEventShift) != 0;
    knob->BeginDrag({event.x, event.y}, value);
  } else if (slider) {
    slider->BeginDrag(value, event);
  }
}

void ParameterReadout::DragEdit(LockToken& token, Track& track, const WidgetEvent& event) {
  if (edits == nullptr || (!knob && !slider)) return;
  const std::int32_t minimum = knob ? knob->minimum : slider->minimum;
  const std::int32_t maximum = knob ? knob->maximum : slider->maximum;
  std::int32_t reference;
  std::int32_t value;
  if (event.code == kEventWheel) {
    reference = ReadTrackValue(kind, track);
    const bool shift = (event.flags & kEventShift) != 0;
    const std::int64_t perNotch = IsLevelKind(kind) ? (shift ? 10 : 100) : (shift ? 1 : 10);
    const std::int64_t notches = std::lround(event.data2);
    value = static_cast<std::int32_t>(std::clamp<std::int64_t>(reference + notches * perNotch, minimum, maximum));
  } else if (knob) {
    reference = knob->valueAtPress;
    value = knob->ValueFromDrag({event.x, event.y});
  } else {
    reference = slider->valueAtPress;
    value = slider->ValueAt(event.x);
  }
  edits->EditValue(token, track, kind, reference, value);
}

void ParameterReadout::CancelDrag(Track& track) {
  if (edits != nullptr) edits->CancelEdit(track);
  EndDrag();
}

void ParameterReadout::EndDrag() {
  knobDragging = false;
  if (slider) slider->EndDrag();
}

void ParameterReadout::ResetToDefault(LockToken& token, Track& track) {
  const std::int32_t value = DefaultValueOf(kind);
  if (edits == nullptr || ReadTrackValue(kind, track) == value) return;
  edits->SetValue(token, track, kind, value);
}

bool ParameterReadout::IsDimmed(const Track& track) const { return track.Derived().bouncePlaying; }
