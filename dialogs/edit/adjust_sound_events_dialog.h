#pragma once
// Adjust Sound Events (windows tree): pulls the gain of the selected sound
// events of the edited arrangement toward a target by a strength, adds an
// offset, and sets pan, fade times and fade curves where their boxes are
// checked. One "Adjust sound events" action is updated in place while the
// values change. The Clipboard option takes the values of the first copied
// sound event. The values are kept for the run and in the setup section
// AdjustSoundEvents1.

#include <array>
#include <optional>

#include "dialogs/edit/adjust_dialog.h"
#include "dialogs/edit/sound_event_adjust_settings.h"

class Arrangement;
class ObjectClipboard;

class AdjustSoundEventsDialog : public AdjustDialogOf<AdjustSoundEventsDialog, SoundEventAdjustSettings> {
 public:
  static constexpr int kResourceId = 1074;
  static constexpr int kClipboardId = 2022;
  static constexpr int kPreviewId = 2051;
  enum Field { kGain, kStrength, kOffset, kPan, kFadeInTime, kFadeInX1, kFadeInX2, kFadeOutTime, kFadeOutX1, kFadeOutX2 };

  // Under the project lock; the clipboard may be none.
  AdjustSoundEventsDialog(LockToken& token, Arrangement& arrangement, const ObjectClipboard* clipboard);

  bool OnInitDialog() override;

  bool HasClipboardEvent() const noexcept { return copied_.has_value(); }

 protected:
  void RunPreview(AdjustPreview& preview) override;
  void OnFieldChanged(int field) override;
  void OnOtherControl(int controlId, WidgetEvent& event) override;
  double ReadEdit(int field) override;
  void ShowEdit(int field, double value) override;

 private:
  // The field's edits follow its enable flag (a curve's both edits).
  void EnableByFlag(int field);

  std::int32_t sampleRate_;
  std::optional<SoundEventFade> copied_;  // the first copied sound event's block
  AdjustClipboardBox clipboardBox_;
  std::array<CheckBoxControl, kSoundEventAdjustFields.size()> enableBoxes_;
};
