#pragma once
// Adjust Velocities (windows tree): pulls the attack and release velocities
// of the selected notes toward targets, offsets them and mixes in random
// velocities. One "Adjust velocities" action is updated in place while
// the values change. The Clipboard option takes the targets from the first
// copied note. The values are kept for the run and in the setup section
// AdjustVelocities1.

#include "dialogs/edit/adjust_dialog.h"
#include "dialogs/edit/velocity_settings.h"

class ObjectClipboard;

class AdjustVelocitiesDialog : public AdjustDialogOf<AdjustVelocitiesDialog, VelocitySettings> {
 public:
  static constexpr int kResourceId = 1081;
  static constexpr int kClipboardId = 2878;
  static constexpr int kRegenerateId = 2892;
  static constexpr int kPreviewId = 2885;
  enum Field { kVelocity1, kVelocity2 };

  // Under the project lock; the clipboard may be none.
  AdjustVelocitiesDialog(LockToken& token, Sequence& sequence, const ObjectClipboard* clipboard);

  bool OnInitDialog() override;

  bool HasClipboardNote() const noexcept { return clipboardVelocity_ >= 0; }

 protected:
  void RunPreview(AdjustPreview& preview) override;
  void OnFieldChanged(int field) override;
  void OnOtherControl(int controlId, WidgetEvent& event) override;

 private:
  void TakeClipboardVelocities();

  std::int32_t clipboardVelocity_ = -1;
  std::int32_t clipboardRelease_ = -1;
  AdjustClipboardBox clipboardBox_;
};
