/*
 * Handles the picker's state, mouse drags and context menu. A press seeds dragged_ from the
 * target's colour, DragTo changes the parts under the pointer and writes the result through
 * SetTargetColor, and the loss of the capture ends the drag. Track colours are read under the
 * shared project lock and written through edit_ under the exclusive one; setup colours go straight
 * to services_.colors. cached_ holds the last colour seen, so that Refresh repaints only on a
 * change.
 */
#include "pages/inspector/color_picker.h"

#include "core/project_lock.h"
#include "gui/controls/color_setup.h"
#include "model/tracks/track.h"
#include "editor/view/commands/menu_below.h"
#include "pages/inspector/color_field.h"
#include "pages/inspector/color_picker_menu.h"

namespace {

// The colour "Copy Color" keeps for every picker of the program.
struct CopiedColor {
  ColorValue color = kNoColor;
  bool copied = false;
};

CopiedColor& CopyBuffer() {
  static CopiedColor buffer;
  return buffer;
}

}  // namespace

ColorPicker::ColorPicker(ColorPickerServices services) : services_(std::move(services)) {}

ColorPicker::~ColorPicker() {
  trackChanged_.Close();
  track_.Reset();
}

// Without the service the size is 21, which gives a field of 63 rows and a strip of 21.
std::int32_t ColorPicker::ButtonSize() const { return services_.buttonSize ? services_.buttonSize() : 21; }
std::int32_t ColorPicker::FieldHeight() const { return ColorFieldHeight(ButtonSize()); }
std::int32_t ColorPicker::StripHeight() const { return LightnessStripHeight(ButtonSize()); }

void ColorPicker::SetTrack(Track* track) {
  if (track == GetTrack()) return;
  track_.Set(track);
  // A hidden picker only keeps the reference; OnShown connects and refreshes later.
  if (IsShown()) {
    ConnectTrack();
    Refresh();
  }
}

void ColorPicker::ConnectTrack() {
  // The old connection goes first, so a former track can't refresh this picker, also when the new
  // track is null.
  trackChanged_.DisconnectFromAll();
  if (Track* track = GetTrack()) trackChanged_.ConnectTo(track->Changed);
}

void ColorPicker::SetTarget(int target) {
  if (!IsColorTarget(target) || target == target_) return;
  target_ = target;
  // Refresh would skip the repaint when both targets have the same colour, yet the name drawn over
  // the field has changed.
  cached_ = GetTargetColor();
  InvalidateAll();
}

ColorValue ColorPicker::GetTargetColor() const {
  if (target_ != kTrackColorTarget)
    return services_.colors != nullptr ? ReadSetupTargetColor(target_, *services_.colors, CurrentThemePalette())
                                       : kNoColor;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  const Track* track = GetTrack();
  if (track == nullptr || !track->Properties().colourEnabled) return kNoColor;
  return track->Properties().colour;
}

ColorValue ColorPicker::PressColor() const {
  // Lets a drag start on a track whose colour is switched off, where GetTargetColor would give
  // kNoColor.
  if (target_ != kTrackColorTarget) return GetTargetColor();
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  const Track* track = GetTrack();
  return track != nullptr ? track->Properties().colour : kNoColor;
}

void ColorPicker::SetTargetColor(ColorValue color) {
  if (target_ == kTrackColorTarget) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    // The last argument tells edit_ whether the change belongs to a running drag or stands alone,
    // as a paste does.
    if (Track* track = GetTrack()) edit_.SetColor(hold, *track, color, mode_ != DragMode::kNone);
    return;
  }
  if (services_.colors == nullptr) return;
  if (WriteSetupTargetColor(target_, color, *services_.colors, CurrentThemePalette()) && services_.colorsChanged)
    services_.colorsChanged();
}

void ColorPicker::Refresh() {
  const ColorValue color = GetTargetColor();
  if (color == cached_) return;
  cached_ = color;
  InvalidateAll();
}

bool ColorPicker::CurrentColor(HslColor& color) const {
  // The dragged value is used as it is, because a trip through RGB loses the hue once the
  // saturation reaches 0 and the marker would jump.
  if (mode_ != DragMode::kNone) {
    color = dragged_;
    return true;
  }
  const ColorValue target = GetTargetColor();
  if (target == kNoColor) return false;
  color = RgbToHsl(ResolveThemeColor(target));
  return true;
}

void ColorPicker::UpdateBitmaps() {
  const std::int32_t width = RectRef().width;
  const PixelSize field{width, FieldHeight()};
  // The field depends on the size alone, the strip also on hue and saturation. Dragging in the
  // strip therefore rebuilds neither, and the -1 starting sizes force the first build.
  if (field.width != fieldSize_.width || field.height != fieldSize_.height) {
    MakeColorField(field_, field.width, field.height);
    fieldSize_ = field;
  }
  HslColor color;
  // With no colour the strip keeps its former content, so a caller must check CurrentColor before
  // drawing it.
  if (!CurrentColor(color)) return;
  const PixelSize strip{width, StripHeight()};
  if (strip.width != stripSize_.width || strip.height != stripSize_.height || color.hue != stripHue_ ||
      color.saturation != stripSaturation_) {
    MakeLightnessStrip(strip_, strip.width, strip.height, color.hue, color.saturation);
    stripSize_ = strip;
    stripHue_ = color.hue;
    stripSaturation_ = color.saturation;
  }
}

void ColorPicker::OnShown(bool shown) {
  if (!shown) {
    trackChanged_.DisconnectFromAll();
    trackChanged_.CancelPending();
    return;
  }
  ConnectTrack();
  Refresh();
}

bool ColorPicker::OnLeftDown(WidgetEvent& event) {
  // Too narrow a picker has nothing to press (and no width to divide by).
  if (RectRef().width < kMinimumPickerWidth) return true;
  const std::int32_t field = FieldHeight();
  DragMode mode = DragMode::kNone;
  if (event.y < field) mode = DragMode::kField;
  else if (event.y > field + kFieldStripGap) mode = DragMode::kStrip;
  if (mode == DragMode::kNone) return true;
  pressColor_ = PressColor();
  if (pressColor_ == kNoColor) return true;
  // Seeds all three parts, since a field drag replaces only hue and saturation and a strip drag
  // only lightness. It must come before mode_ is set, as CurrentColor returns dragged_ from then
  // on.
  dragged_ = RgbToHsl(ResolveThemeColor(pressColor_));
  edit_.BeginDrag();
  mode_ = mode;
  SetCapture();
  // A press without any movement already picks the colour under it. DragTo reads mode_, so this
  // has to follow its assignment.
  DragTo(event.x, event.y);
  return true;
}

void ColorPicker::DragTo(std::int32_t x, std::int32_t y) {
  const std::int32_t width = RectRef().width;
  // Both lookups clamp the pointer, so a drag that leaves the picker stays at the nearest edge
  // value.
  if (mode_ == DragMode::kField) FieldColorAt(x, y, width, FieldHeight(), dragged_);
  else dragged_.lightness = StripLightnessAt(x, width);
  SetTargetColor(HslToRgb(dragged_.hue, dragged_.saturation, dragged_.lightness));
  InvalidateAll();
}

bool ColorPicker::OnMouseMove(WidgetEvent& event) {
  if (mode_ == DragMode::kNone) return false;
  DragTo(event.x, event.y);
  return true;
}

bool ColorPicker::OnLeftUp(WidgetEvent& event) {
  if (mode_ == DragMode::kNone) return false;
  // The colour under the pointer at the release, also when the last moves
  // before it were merged away.
  DragTo(event.x, event.y);
  // mode_ is left set here; OnCaptureLost clears it, so a release and a capture taken away end the
  // drag in the same place.
  ReleaseCapture();
  return true;
}

void ColorPicker::OnCaptureLost() {
  if (mode_ == DragMode::kNone) return;
  mode_ = DragMode::kNone;
  edit_.BeginDrag();
  // Read after mode_ is cleared; the markers now follow the stored colour instead of dragged_,
  // hence the full repaint.
  cached_ = GetTargetColor();
  InvalidateAll();
}

bool ColorPicker::OnRightDown(WidgetEvent& /*event*/) {
  if (mode_ == DragMode::kNone) return false;
  if (target_ == kTrackColorTarget) {
    // The track's colour changed only through the drag's step.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    if (Track* track = GetTrack()) edit_.CancelDrag(*track);
  } else {
    // Cleared before the write, so that a repaint set off by colorsChanged shows the restored
    // colour and not dragged_.
    mode_ = DragMode::kNone;
    SetTargetColor(pressColor_);
  }
  ReleaseCapture();
  DiscardPendingClicks();
  return true;
}

ColorPickerMenuState ColorPicker::MenuState() const {
  ColorPickerMenuState state;
  {
    // The inner block gives the lock back before GetTargetColor takes it again.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    const Track* track = GetTrack();
    state.trackColorEnabled = track != nullptr && track->Properties().colourEnabled;
  }
  state.hasColor = GetTargetColor() != kNoColor;
  state.canPaste = CopyBuffer().copied && CopyBuffer().color != kNoColor;
  state.target = target_;
  return state;
}

void ColorPicker::RunMenuCommand(int commandId) {
  switch (commandId) {
    case kEnableTrackColorCommand: {
      // This lock ends with the case's block, ahead of the Refresh below, which may take the
      // shared lock.
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      if (Track* track = GetTrack()) edit_.SetEnabled(hold, *track, !track->Properties().colourEnabled);
      break;
    }
    case kCopyColorCommand:
      // A palette reference is copied unresolved. Copying kNoColor leaves copied set but keeps
      // paste disabled.
      CopyBuffer() = {GetTargetColor(), true};
      return;
    case kPasteColorCommand:
      if (CopyBuffer().copied && CopyBuffer().color != kNoColor) SetTargetColor(CopyBuffer().color);
      break;
    default:
      // Any other id is tried as a target, and SetTarget ignores those out of range. It repaints
      // by itself, so Refresh is skipped.
      SetTarget(commandId);
      return;
  }
  Refresh();
}

bool ColorPicker::OnRightUp(WidgetEvent& event) {
  // The menu stays closed while a drag is running.
  if (mode_ != DragMode::kNone) return true;
  const ColorPickerMenuState state = MenuState();
  const int chosen = ShowMenuAt(*this, {event.x, event.y}, [&state](MenuBuilder& menu) {
    BuildColorPickerMenu(menu, state);
    return true;
  });
  if (chosen != 0) RunMenuCommand(chosen);
  return true;
}

// The cast holds because SetTrack, which accepts only a Track, is where track_ gets its object.
Track* ColorPicker::GetTrack() const { return static_cast<Track*>(track_.Get()); }
