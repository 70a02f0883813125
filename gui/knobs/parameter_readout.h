#pragma once
// Shows and edits one of six per-track settings (transpose, random timing,
// random velocity, gain, pan, send) as a label, a value text and a knob or
// a slider. A drag, or wheel turns in a row, report their values to the
// readout's edit sink as one edit; without a sink the readout only shows
// the value. Not a widget: the owner places it, forwards its mouse events
// and lets it draw.

#include <cstdint>
#include <memory>

#include "core/project_lock.h"
#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"
#include "gui/knobs/control_image.h"
#include "gui/knobs/readout_edit_sink.h"
#include "gui/knobs/readout_kinds.h"
#include "gui/knobs/slider_image.h"

class Painter;
class Track;
struct ColorSetup;
struct WidgetEvent;

struct ParameterReadout {
  static constexpr std::uint32_t kValueTextFlags = 6;  // right-aligned, vertically centred

  ParameterReadout() = default;
  ~ParameterReadout() { Clear(); }
  ParameterReadout(const ParameterReadout&) = delete;
  ParameterReadout& operator=(const ParameterReadout&) = delete;

  void Clear();
  // Makes the knob or the slider for the kind and places it in the rect.
  void Configure(ReadoutKind readoutKind, const Rect& area, bool sliderMode, std::int32_t sliderArea);
  // Slider mode: the track and knob inside the slider area.
  void Layout();

  void BeginDrag(const Track& track, const WidgetEvent& event);
  // A mouse move of the drag, or a wheel event (0x8000000C, notches in
  // data2): the new value reported to the sink.
  void DragEdit(LockToken& token, Track& track, const WidgetEvent& event);
  // Cancels the drag's edit (the sink undoes it while it is still the last
  // step); ends the drag.
  void CancelDrag(Track& track);
  // The button went up: the drag ends, its edit stays open for wheel turns
  // that follow at once.
  void EndDrag();
  void ResetToDefault(LockToken& token, Track& track);
  bool IsDragging() const { return slider ? slider->dragging : knobDragging; }

  // Whether the track's state greys the texts.
  bool IsDimmed(const Track& track) const;

  void Draw(Painter& painter, LockToken& token, const Track& track, ColorValue background, ColorValue frame,
            ColorValue text, const Rect& clip, const ColorSetup& colors);
  void DrawCompact(Painter& painter, LockToken& token, const Track& track, ColorValue background, ColorValue frame,
                   ColorValue text, const Rect& clip, const ColorSetup& colors);

  ReadoutKind kind = ReadoutKind::kTranspose;
  Rect rect;
  bool showLabel = true;
  std::uint32_t valueTextFlags = kValueTextFlags;
  std::unique_ptr<ControlImage> knob;
  std::unique_ptr<SliderImage> slider;
  std::int32_t sliderAreaWidth = 0;
  std::int32_t valueTextWidth = -1;
  PixelSize knobSize;  // 0: automatic
  ReadoutEditSink* edits = nullptr;  // none: the value is only shown

 private:
  bool knobDragging = false;
};

// The width of the widest value text in the application font, plus 5.
std::int32_t MeasureReadoutValueWidth(const wchar_t* sample);
