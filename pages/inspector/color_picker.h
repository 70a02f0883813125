#pragma once
// Edits one colour in hue, saturation and lightness: by default the colour
// of the inspected track, or one of the colour setup's colours. A field of
// hue and saturation sits above a lightness strip; a marker in each shows
// the current colour. Dragging changes the colour live; a drag of the
// track's colour is one undoable step, and a right press during the drag
// takes it back.

#include <cstdint>
#include <functional>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/widgets/widget.h"
#include "pages/inspector/color_picker_menu.h"
#include "pages/inspector/color_picker_targets.h"
#include "pages/inspector/track_color_edit.h"

class Font;
class Track;
struct ColorSetup;

// What a picker reaches of the program.
struct ColorPickerServices {
  std::function<std::int32_t()> buttonSize;
  // The colour setup its setup targets change (none: only the track target).
  ColorSetup* colors = nullptr;
  // Re-applies the appearance after a setup colour changed.
  std::function<void()> colorsChanged;
  const Font* font = nullptr;
};

class ColorPicker : public Widget {
 public:
  enum class DragMode { kNone = 0, kField = 1, kStrip = 2 };

  explicit ColorPicker(ColorPickerServices services = {});
  ~ColorPicker() override;

  // The main track whose colour the track target edits (none: no colour).
  void SetTrack(Track* track);
  Track* GetTrack() const;
  int Target() const { return target_; }
  void SetTarget(int target);

  // kNoColor for none (the track's colour counts only while enabled).
  ColorValue GetTargetColor() const;
  void SetTargetColor(ColorValue color);
  // Re-reads the target colour and repaints when it changed.
  void Refresh();
  // The context menu's state and its commands.
  ColorPickerMenuState MenuState() const;
  void RunMenuCommand(int commandId);

  DragMode Mode() const { return mode_; }
  // The field and strip as last drawn (empty below kMinimumPickerWidth).
  Bitmap& Field() { return field_; }
  Bitmap& Strip() { return strip_; }
  // Makes the two gradients for the current size and colour.
  void UpdateBitmaps();

  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnRightUp(WidgetEvent& event) override;

 private:
  static void RefreshThunk(void* self) { static_cast<ColorPicker*>(self)->Refresh(); }

  std::int32_t ButtonSize() const;
  std::int32_t FieldHeight() const;
  std::int32_t StripHeight() const;
  // The colour a drag starts from: the track's stored colour whatever its
  // enabled flag.
  ColorValue PressColor() const;
  // The colour the markers show: the dragged one, else the target's.
  bool CurrentColor(HslColor& color) const;
  void DragTo(std::int32_t x, std::int32_t y);
  void ConnectTrack();

  ColorPickerServices services_;
  ObjectRef track_;
  int target_ = kTrackColorTarget;
  Bitmap field_;
  PixelSize fieldSize_{-1, -1};
  Bitmap strip_;
  PixelSize stripSize_{-1, -1};
  int stripHue_ = -1;
  int stripSaturation_ = -1;
  ColorValue cached_ = kNoColor;
  DragMode mode_ = DragMode::kNone;
  ColorValue pressColor_ = kNoColor;
  HslColor dragged_;
  TrackColorEdit edit_;
  SignalCallback trackChanged_{this, &RefreshThunk};
};
