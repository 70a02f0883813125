#pragma once
// A horizontal slider (fader) for one integer value: a knob moving along a
// track, linearly or, for values in hundredths of a decibel, along the
// level curve (the part above 0 dB compressed, +12 dB at the end). Not a
// widget: the owning view places it, forwards the pointer and asks it to
// draw.

#include <cstdint>

#include "gui/bitmap/shared_ref.h"
#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"
#include "gui/images/generated_image.h"

class ImageRegistry;
class Painter;
struct ColorSetup;
struct WidgetEvent;

// How the appearance settings shape slider knobs.
struct SliderKnobStyle {
  bool glass = false;
  std::int32_t roundness = 0;
};

struct SliderImage {
  void SetRect(const Rect& track, PixelSize knob);
  // The knob's offset from the track's left for the value.
  std::int32_t PositionOf(std::int32_t value) const;
  Rect KnobRect(std::int32_t value) const;
  // Starts a drag at the event's pointer (Shift: fine drag); the press offset.
  std::int32_t BeginDrag(std::int32_t value, const WidgetEvent& event);
  void EndDrag() { dragging = false; }
  // The value for the pointer at x during a drag.
  std::int32_t ValueAt(std::int32_t x) const;
  // The knob faces for the colour and style (nothing when they match).
  void UpdateImages(ImageRegistry& registry, ColorValue knobColorValue, const SliderKnobStyle& style);
  void ReleaseImages();
  void Draw(Painter& painter, std::int32_t value, ColorValue trackColor, bool pressed, const Rect& clip,
            const ColorSetup& colors);

  // Pixels the knob can travel.
  std::int32_t Travel() const { return trackRect.width - knobSize.width; }

  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  std::int32_t defaultValue = 0;
  bool decibelLaw = false;
  Rect trackRect;
  PixelSize knobSize;
  std::int32_t defaultPosition = 0;
  SharedRef<GeneratedImage> knobImage;
  SharedRef<GeneratedImage> pressedKnobImage;
  ColorValue knobColor = 0;
  ColorValue pressedKnobColor = 0;
  bool dragging = false;
  bool fineDrag = false;
  std::int32_t pressOffset = 0;
  std::int32_t valueAtPress = 0;
};
