#pragma once
// Adjust Points (windows tree): pulls the values of the selected curve
// points toward a target by a strength, adds an offset and mixes in random
// values. The value mode (percent, 0..127 or decibels) is fixed by the
// parameter the curve controls; only that mode's target and offset fields
// are shown, the other modes' values stay as they were. One "Adjust
// points" action is updated in place while the values change. The
// Clipboard option takes the target from the first copied point.

#include <optional>

#include "dialogs/edit/adjust_dialog.h"
#include "dialogs/edit/adjust_points_settings.h"
#include "gui/controls/static_text_control.h"

class ObjectClipboard;
class Parameter;

class AdjustPointsDialog : public AdjustDialogOf<AdjustPointsDialog, AdjustPointsSettings> {
 public:
  static constexpr int kResourceId = 1075;
  static constexpr int kClipboardId = 2004;
  static constexpr int kValueUnitId = 2021;
  static constexpr int kOffsetUnitId = 2009;
  static constexpr int kRegenerateId = 2014;
  static constexpr int kPreviewId = 2010;
  static constexpr int kValueId = 2018;
  // The dialog's own fields, in the order of the settings' table.
  enum Field { kValue, kStrength, kOffset, kRandomize };

  // Under the project lock; the parameter is the one the curve controls
  // (none: percent), the clipboard may be none.
  AdjustPointsDialog(LockToken& token, Sequence& sequence, const Parameter* parameter,
                     const ObjectClipboard* clipboard);

  bool OnInitDialog() override;

  AdjustPointsMode Mode() const noexcept { return mode_; }
  bool HasClipboardValue() const noexcept { return clipboardValue_.has_value(); }

 protected:
  void RunPreview(AdjustPreview& preview) override;
  void OnFieldChanged(int field) override;
  void OnOtherControl(int controlId, WidgetEvent& event) override;

 private:
  AdjustPointsMode mode_;
  std::optional<double> clipboardValue_;  // the first copied point, in the mode's unit
  AdjustClipboardBox clipboardBox_;
  StaticTextControl valueUnit_;
  StaticTextControl offsetUnit_;
};
