#pragma once
// Sound Event Properties (windows tree): a sound event's name, gain,
// panning and its two fades, each a time and two curve values. Two
// previews draw the sound under each fade with the fade's curve over it;
// dragging in a preview changes a curve value (the lower half the first,
// the upper half the second), a right click during the drag goes back.
// OK records "Edit sound event name", "Edit sound event fade" or both as
// one "Edit sound event properties" step; a stale dialog records nothing.

#include <array>
#include <cstdint>

#include "dialogs/properties/class_position.h"
#include "dialogs/properties/event_edit_target.h"
#include "dialogs/properties/property_dialog.h"
#include "dialogs/properties/sound_event_values.h"
#include "gui/controls/edit_control.h"
#include "gui/geometry/rect.h"
#include "gui/waveform/waveform_painter.h"
#include "model/events/event.h"
#include "model/events/sound_event_fade.h"

class Sequence;
class Sound;

class SoundEventPropertiesDialog : public PropertyDialog, public ClassPosition<SoundEventPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1057;
  static constexpr int kNameId = 2709;
  static constexpr int kGainId = 2701;
  static constexpr int kPanId = 2717;
  static constexpr int kFadeInTimeId = 2703;
  static constexpr int kFadeInCurveIds[2] = {2705, 2707};
  static constexpr int kFadeOutTimeId = 2711;
  static constexpr int kFadeOutCurveIds[2] = {2713, 2715};
  static constexpr int kFadeInPreviewId = 2702;
  static constexpr int kFadeOutPreviewId = 2710;

  // Takes the exclusive project lock (it makes its private preview
  // sequence): the caller holds none, or the exclusive one. Start focus:
  // 0 gain, 1 fade-in time, 2 and above the fade-out time.
  SoundEventPropertiesDialog(Sequence& owner, SoundEvent& event);
  ~SoundEventPropertiesDialog() override;

  bool OnInitDialog() override;
  void OnControlEvent(int controlId, WidgetEvent& event) override;
  void PaintBackground(Painter& painter, const Rect& rect) override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnCancelMode() override;

  // What the fields hold now, and the preview points they give.
  const SoundEventFade& WorkingFade() const noexcept { return working_; }
  const FadePreview& Preview() const noexcept { return plan_; }
  const Rect& PreviewRect(int index) const noexcept { return previewRects_[std::size_t(index)]; }

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override;

 private:
  // The event's sound while the dialog may trust the event, else null.
  const Sound* EventSound() const;
  void ReadFields();
  void UpdatePreview();
  void PaintPreview(Painter& painter, LockToken& token, const Sound* sound, int index, const Rect& clip);
  EditControl& DraggedField() noexcept;
  void EndDrag();

  EventEditTarget target_;
  SoundEvent& event_;
  SoundEventFade working_;
  std::uint32_t fadeInTenths_ = 0;
  std::uint32_t fadeOutTenths_ = 0;

  EditControl name_;
  EditControl gain_;
  EditControl pan_;
  EditControl fadeInTime_;
  std::array<EditControl, 2> fadeInCurve_;
  EditControl fadeOutTime_;
  std::array<EditControl, 2> fadeOutCurve_;

  std::array<Rect, 2> previewRects_;
  std::array<WaveformPainter, 2> waveforms_;
  // The fade curves drawn over the previews: four points in a sequence
  // of the dialog's own, outside any project.
  Sequence* previewSequence_ = nullptr;
  std::array<PointEvent, 4> points_;
  FadePreview plan_;

  // -1: no drag; else 0..3 (fade-in lower, upper; fade-out lower, upper).
  int dragMode_ = -1;
  int pressX_ = 0;
  int pressValue_ = 0;
};
