/*
 * Edits a sound event through a working copy of its fade, so the event itself stays untouched
 * until Store. Field changes and preview drags both end in UpdatePreview, which reads the fields
 * into the working copy, plans the four fade points and places them in a private curve sequence.
 * Painting then draws the sound's waveform and that curve over the same stretch of time. The event
 * is held by plain reference, so the target is asked whether it is still current before the event
 * is read again. Store compares the working copy with the event and performs actions just for what
 * differs.
 */
#include "dialogs/properties/sound_event_properties_dialog.h"

#include <algorithm>
#include <memory>
#include <string>

#include "actions/compound_action.h"
#include "actions/properties/event_property_actions.h"
#include "dialogs/properties/property_fields.h"
#include "dialogs/properties/startup_colors.h"
#include "dialogs/properties/track_field_values.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/knobs/curve_painter.h"
#include "gui/knobs/painter_curve_canvas.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "gui/widgets/widget_event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "model/tracks/pan_text.h"

namespace {

constexpr ColorValue kDialogFace = ThemeColorRef(16);
constexpr ColorValue kCurveLine = ThemeColorRef(19);
// The value of the two inner points, where the fade-in ends and the fade-out starts; the outer two
// get 0.
constexpr std::uint32_t kUnity = 0x80000000u;
constexpr std::int32_t kAllSides = 15;

// A null name reads as empty, so an event without a name and an empty field count as equal in
// Store.
std::wstring NameOf(const SoundEvent& event) { return event.name != nullptr ? event.name : L""; }

// A fade point as the player curves it: a spline with its handle when the
// fade is shaped, else a straight line.
void PlacePoint(PointEvent& point, const FadePreviewPoint& at, std::uint32_t value, bool shaped, bool outgoing) {
  point.position = at.time;
  point.value = value;
  const std::uint8_t shape = shaped ? CurvePainter::kSplineShape : CurvePainter::kLinearShape;
  // The low two bits hold the shape; the other flags are kept.
  point.flags = static_cast<std::uint8_t>((point.flags & ~0x03) | shape);
  point.handleAngle = 0.0f;
  // Only the side facing the other point of the same fade gets the handle: the outgoing side of
  // its first point, the incoming side of its second.
  point.outHandle = shaped && outgoing ? static_cast<std::uint32_t>(at.handle) : 0;
  point.inHandle = shaped && !outgoing ? static_cast<std::uint32_t>(at.handle) : 0;
}

bool Shaped(const std::uint8_t (&curve)[2]) { return curve[0] != 0 || curve[1] != 0; }

}  // namespace

SoundEventPropertiesDialog::SoundEventPropertiesDialog(Sequence& owner, SoundEvent& event)
    : PropertyDialog(kResourceId, position), target_(&owner), event_(event) {
  name_.Bind(*this, kNameId, 0);
  gain_.Bind(*this, kGainId, kControlNumeric);
  // The pan text is read by its own rules, not as a number.
  pan_.Bind(*this, kPanId, 0);
  fadeInTime_.Bind(*this, kFadeInTimeId, kControlNumeric | kControlBuddy);
  fadeOutTime_.Bind(*this, kFadeOutTimeId, kControlNumeric | kControlBuddy);
  for (int k = 0; k < 2; ++k) {
    fadeInCurve_[std::size_t(k)].Bind(*this, kFadeInCurveIds[k], kControlNumeric | kControlBuddy);
    fadeOutCurve_[std::size_t(k)].Bind(*this, kFadeOutCurveIds[k], kControlNumeric | kControlBuddy);
  }
  // The points are members of the dialog, not separate allocations, so they are set up where they
  // stand.
  for (PointEvent& point : points_) point.InitInPlace();
  for (WaveformPainter& waveform : waveforms_) waveform.style = WaveformPainter::kRectified;

  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  working_ = SoundEventFade::Of(event);
  const std::int32_t rate = owner.EffectiveSampleRate();
  // The time fields show tenths of a millisecond, and at 44100 Hz one tenth spans 4.41 frames, so
  // several frame counts share one shown time. ReadFields compares with these tenths to tell an
  // edited time from an untouched one.
  fadeInTenths_ = FadeTenthsOf(working_.fadeIn, rate);
  fadeOutTenths_ = FadeTenthsOf(working_.fadeOut, rate);
  previewSequence_ = new Sequence(token);
  previewSequence_->SetKind(SequenceKind::Curve);
  // The preview points are placed at times planned from frame counts, not at ticks.
  previewSequence_->SetTickBased(token, false);
}

SoundEventPropertiesDialog::~SoundEventPropertiesDialog() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  {
    EventEditScope scope(token, *previewSequence_);
    scope.Begin();
    // The points live inside this dialog, so they have to leave the sequence before it is deleted
    // and before their own memory goes.
    for (PointEvent& point : points_) scope.Remove(&point);
    scope.Commit();
  }
  previewSequence_->Delete(token);
}

ControlWrapper* SoundEventPropertiesDialog::StartField(int index) {
  if (index < 0) return nullptr;
  return index == 0 ? &gain_ : index == 1 ? &fadeInTime_ : &fadeOutTime_;
}

const Sound* SoundEventPropertiesDialog::EventSound() const {
  // This check comes first because the event reference may no longer be valid once the target is
  // not current. A source that is not a sound also gives null.
  if (target_.Current() == nullptr) return nullptr;
  const DatabaseObject* source = event_.Source();
  return source != nullptr && source->GetType() == ObjectType::Sound ? static_cast<const Sound*>(source) : nullptr;
}

bool SoundEventPropertiesDialog::OnInitDialog() {
  // The fields take milliseconds while the constant counts tenths, hence the division. The ranges
  // are set before the base class loads the values.
  fadeInTime_.SetRange(0, kMaxFadeTenths / 10);
  fadeOutTime_.SetRange(0, kMaxFadeTenths / 10);
  for (int k = 0; k < 2; ++k) {
    fadeInCurve_[std::size_t(k)].SetRange(0, 100);
    fadeOutCurve_[std::size_t(k)].SetRange(0, 100);
  }
  const bool answer = PropertyDialog::OnInitDialog();
  // The preview edits the dialog's own sequence, under the exclusive lock
  // that loading the fields (under the shared one) could not take.
  UpdatePreview();
  return answer;
}

void SoundEventPropertiesDialog::Load(LockToken& /*token*/) {
  // A stale dialog trusts the event no more: the fields stay empty.
  if (target_.Current() == nullptr) return;
  WriteNameField(name_, NameOf(event_));
  // The gain is stored in hundredths of a dB: -600 shows as -6.
  gain_.SetValue(working_.gain / 100.0);
  WriteFieldText(pan_, FormatPan(working_.pan));
  fadeInTime_.SetValue(fadeInTenths_ / 10.0);
  fadeOutTime_.SetValue(fadeOutTenths_ / 10.0);
  for (int k = 0; k < 2; ++k) {
    fadeInCurve_[std::size_t(k)].SetValue(working_.fadeInCurve[k]);
    fadeOutCurve_[std::size_t(k)].SetValue(working_.fadeOutCurve[k]);
  }
  GetControlPosition(kFadeInPreviewId, previewRects_[0]);
  GetControlPosition(kFadeOutPreviewId, previewRects_[1]);
  const ColorValue wave = BlendColors(ResolveThemeColor(kCurveLine), ResolveThemeColor(kDialogFace), 192);
  for (WaveformPainter& waveform : waveforms_) waveform.color = wave;
}

void SoundEventPropertiesDialog::ReadFields() {
  // The level is held to -48 to +12 dB, so -4800 to 1200 in hundredths, which fits sixteen bits.
  working_.gain = static_cast<std::int16_t>(LevelFromDecibels(gain_.GetValue()));
  working_.pan = static_cast<std::int8_t>(PanFromText(pan_.GetText()));
  // Turning a time into frames needs the owner's sample rate; without an owner both fade lengths
  // stay as they were.
  if (const Sequence* owner = target_.Existing()) {
    const std::int32_t rate = owner->EffectiveSampleRate();
    // An untouched time keeps the event's exact frames.
    if (const std::uint32_t in = FadeTenthsFromMilliseconds(fadeInTime_.GetValue()); in != fadeInTenths_) {
      fadeInTenths_ = in;
      working_.fadeIn = FadeFramesOf(in, rate);
    }
    if (const std::uint32_t out = FadeTenthsFromMilliseconds(fadeOutTime_.GetValue()); out != fadeOutTenths_) {
      fadeOutTenths_ = out;
      working_.fadeOut = FadeFramesOf(out, rate);
    }
  }
  for (int k = 0; k < 2; ++k) {
    // Clamping comes before the cast, so the value fits a byte; a fraction is dropped, 33.7
    // becoming 33.
    working_.fadeInCurve[k] = static_cast<std::uint8_t>(std::clamp(fadeInCurve_[std::size_t(k)].GetValue(), 0.0, 100.0));
    working_.fadeOutCurve[k] =
        static_cast<std::uint8_t>(std::clamp(fadeOutCurve_[std::size_t(k)].GetValue(), 0.0, 100.0));
  }
}

void SoundEventPropertiesDialog::UpdatePreview() {
  ReadFields();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  // Without a sound the previous plan and points stay as they are.
  if (EventSound() == nullptr) return;
  SoundEventShape shape;
  shape.offset = event_.sourceOffset;
  shape.length = event_.sampleLength;
  shape.fadeIn = working_.fadeIn;
  shape.fadeOut = working_.fadeOut;
  std::copy(std::begin(working_.fadeInCurve), std::end(working_.fadeInCurve), shape.fadeInCurve);
  std::copy(std::begin(working_.fadeOutCurve), std::end(working_.fadeOutCurve), shape.fadeOutCurve);
  plan_ = PlanFadePreview(shape);
  const bool in = Shaped(working_.fadeInCurve), out = Shaped(working_.fadeOutCurve);
  {
    // All four points are taken out, changed and put back within one edit, so none changes its
    // position while the sequence holds it.
    EventEditScope scope(token, *previewSequence_);
    scope.Begin();
    for (PointEvent& point : points_) scope.Remove(&point);
    PlacePoint(points_[0], plan_.points[0], 0, in, true);
    PlacePoint(points_[1], plan_.points[1], kUnity, in, false);
    PlacePoint(points_[2], plan_.points[2], kUnity, out, true);
    PlacePoint(points_[3], plan_.points[3], 0, out, false);
    for (PointEvent& point : points_) scope.Insert(&point, nullptr);
    scope.Commit();
  }
  // Each waveform starts at the same planned time that PaintPreview uses as the curve's origin,
  // which keeps the two aligned.
  waveforms_[0].SetStandalone(plan_.points[0].time, plan_.FadeInLength(), previewRects_[0]);
  waveforms_[1].SetStandalone(plan_.points[2].time, plan_.FadeOutLength(), previewRects_[1]);
  for (const Rect& rect : previewRects_) Invalidate(rect);
}

void SoundEventPropertiesDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  const bool ended = event.code == kEventEditEnded;
  switch (controlId) {
    case kGainId:
      // The text is tidied only once editing has ended, so that it does not change under the
      // user's typing. Gain and pan do not redraw the previews, as the plan uses neither.
      if (ended) {
        const double typed = gain_.GetValue();
        // The nearest hundredth of a dB, held to -48 .. +12 dB.
        const double shown = LevelFromDecibels(typed) / 100.0;
        if (shown != typed) gain_.SetValue(shown);
      }
      return;
    case kPanId:
      if (ended) WriteFieldText(pan_, FormatPan(PanFromText(pan_.GetText())));
      return;
    case kFadeInTimeId:
    case kFadeOutTimeId:
      if (ended) {
        EditControl& field = controlId == kFadeInTimeId ? fadeInTime_ : fadeOutTime_;
        const double typed = field.GetValue();
        // Rounds to what can be stored: a typed 12.34 becomes 12.3.
        const double shown = FadeTenthsFromMilliseconds(typed) / 10.0;
        if (shown != typed) field.SetValue(shown);
      }
      // Runs for other event codes too, not just at the end of editing.
      UpdatePreview();
      return;
    default:
      if (controlId == kFadeInCurveIds[0] || controlId == kFadeInCurveIds[1] || controlId == kFadeOutCurveIds[0] ||
          controlId == kFadeOutCurveIds[1])
        UpdatePreview();
  }
}

void SoundEventPropertiesDialog::PaintBackground(Painter& painter, const Rect& rect) {
  painter.FillSolidRect(rect, ResolveThemeColor(kDialogFace), rect);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sound* sound = EventSound();
  for (int index = 0; index < 2; ++index) PaintPreview(painter, token, sound, index, rect);
}

void SoundEventPropertiesDialog::PaintPreview(Painter& painter, LockToken& token, const Sound* sound, int index,
                                              const Rect& clip) {
  const Rect& area = previewRects_[std::size_t(index)];
  Rect part = area;
  // The clipped part serves only as a test; a preview that is touched at all is drawn whole.
  if (area.width <= 0 || !IntersectRect(part, clip)) return;
  // The ticket must reach EndBackBuffer below, so nothing may return in between.
  const int ticket = painter.BeginBackBuffer(area);
  painter.FillSolidRect(area, AdjustColorLightness(ResolveThemeColor(kDialogFace), -2), area);
  const std::int64_t start = plan_.points[std::size_t(index * 2)].time;
  const std::int64_t end = plan_.points[std::size_t(index * 2 + 1)].time;
  // A fade of no length, or a missing sound, leaves just the background and the shadow. The test
  // also keeps the curve's time span above zero.
  if (sound != nullptr && start < end) {
    waveforms_[std::size_t(index)].Paint(painter, token, *sound, 0, nullptr, area);
    CurvePainter curve;
    curve.left = area.x;
    curve.top = area.y;
    curve.width = area.width;
    curve.height = static_cast<std::uint32_t>(area.height);
    curve.timeOrigin = start;
    curve.timeSpan = end - start;
    curve.lineColor = ResolveThemeColor(kCurveLine);
    curve.fillAlpha = 0x80;
    curve.gradient = &StartupColors().paramGradient;
    PainterCurveCanvas canvas(painter);
    curve.DrawCurve(canvas, token, *previewSequence_, nullptr, nullptr, area);
  }
  DrawSoftShadow(painter, kAllSides, area, area);
  painter.EndBackBuffer(ticket);
}

// ---------------------------------------------------------------------------
// Dragging the curve values in the previews.

EditControl& SoundEventPropertiesDialog::DraggedField() noexcept {
  // The fade-out swaps the order because its curve falls: the lower half edits its second value,
  // the upper half its first.
  switch (dragMode_) {
    case 0: return fadeInCurve_[0];
    case 1: return fadeInCurve_[1];
    case 2: return fadeOutCurve_[1];
    default: return fadeOutCurve_[0];
  }
}

bool SoundEventPropertiesDialog::OnLeftDown(WidgetEvent& event) {
  for (int i = 0; i < 2; ++i) {
    const Rect& area = previewRects_[std::size_t(i)];
    if (event.x < area.x || event.x >= area.Right() || event.y < area.y || event.y >= area.Bottom()) continue;
    // The upper half gives the odd mode. In a fade-out preview 60 high, a press 20 below the top
    // has 30 >= 20, so the mode is 2 + 1 = 3.
    dragMode_ = i * 2 + (area.height / 2 >= event.y - area.y ? 1 : 0);
    pressX_ = event.x;
    EditControl& field = DraggedField();
    pressValue_ = static_cast<int>(field.GetValue());
    CaptureSystemMouse();
    FocusField(field);
    // Runs the move once with a distance of 0, so the preview is refreshed at the press.
    OnMouseMove(event);
    return true;
  }
  return false;
}

bool SoundEventPropertiesDialog::OnMouseMove(WidgetEvent& event) {
  if (dragMode_ < 0) return false;
  // Modes 0 and 3 are the first curve value of either fade.
  const bool rising = dragMode_ == 0 || dragMode_ == 3;
  const int width = previewRects_[std::size_t(dragMode_ / 2)].width;
  // Counted from the press, not from the last move, so rounding cannot add up: pressed at 100,
  // moves to 130 and then 110 give 30 and 10.
  DraggedField().SetValue(DraggedCurveValue(pressValue_, event.x - pressX_, width, rising));
  UpdatePreview();
  return true;
}

void SoundEventPropertiesDialog::EndDrag() {
  // Cleared before the release, so a message caused by it finds no drag running.
  dragMode_ = -1;
  ReleaseSystemMouse();
}

bool SoundEventPropertiesDialog::OnLeftUp(WidgetEvent& /*event*/) {
  if (dragMode_ < 0) return false;
  EndDrag();
  return true;
}

bool SoundEventPropertiesDialog::OnRightDown(WidgetEvent& /*event*/) {
  if (dragMode_ < 0) return false;
  // Must come before EndDrag: DraggedField picks the field by the drag mode, and with -1 it would
  // give the first fade-out value.
  DraggedField().SetValue(pressValue_);
  EndDrag();
  UpdatePreview();
  return true;
}

// Unlike a right click, this leaves the value reached so far in the field.
void SoundEventPropertiesDialog::OnCancelMode() { dragMode_ = -1; }

// ---------------------------------------------------------------------------

void SoundEventPropertiesDialog::Store(LockToken& token) {
  // Gain and pan edits do not refresh the working copy by themselves, so the fields are read once
  // more.
  ReadFields();
  Sequence* owner = target_.Current();
  if (owner == nullptr) return;
  const std::wstring name = name_.GetText();
  const bool renamed = name != NameOf(event_);
  const bool refaded = !(working_ == SoundEventFade::Of(event_));
  // The actions are built only in the branch that performs them; when nothing differs, none is
  // made.
  auto rename = [&] { return std::make_unique<EditSoundEventNameAction>(&event_, name); };
  auto refade = [&] { return std::make_unique<EditSoundEventFadeAction>(&event_, working_); };
  if (renamed && refaded) {
    CompoundAction* compound = PerformCompoundAction(*owner, token);
    if (compound != nullptr) compound->SetName(L"Edit sound event properties");
    CompoundAction::PerformAndAppendTo(compound, token, *owner, rename());
    CompoundAction::PerformAndAppendTo(compound, token, *owner, refade());
  } else if (renamed) {
    owner->PerformAction(token, rename());
  } else if (refaded) {
    owner->PerformAction(token, refade());
  }
}
