#pragma once
// Adjust Timing (windows tree): quantizes the selected events of the
// edited object toward a grid with a strength, within a sensitivity
// window, with random spread and swing. Each change replaces the dialog's
// previewed "Adjust timing" action; Apply keeps the current one as its own
// step and goes on from the applied timing. The values are kept for the
// run and in the setup section AdjustTiming1.

#include <array>
#include <cstdint>

#include "actions/timing/adjust_timing_settings.h"
#include "actions/timing/timing_grid.h"
#include "core/refs/object_ref.h"
#include "dialogs/edit/adjust_dialog.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/static_text_control.h"

class AdjustTimingDialog : public AdjustDialogOf<AdjustTimingDialog, AdjustTimingSettings> {
 public:
  static constexpr int kResourceId = 1076;
  static constexpr int kGridId = 2056;
  static constexpr int kModeId = 2059;
  static constexpr int kStrengthLabelId = 2080;
  static constexpr int kRandomizeLabelId = 2066;
  static constexpr int kRegenerateId = 2073;
  static constexpr int kOriginalTimingId = 2057;
  static constexpr int kApplyId = 2055;
  static constexpr int kPreviewId = 2058;
  // The edits and knob placeholders of the fields, in the settings' order.
  static constexpr std::array<int, 7> kEditIds{2074, 2077, 2070, 2067, 2060, 2063, 2081};
  static constexpr std::array<int, 7> kKnobIds{2075, 2078, 2071, 2068, 2061, 2064, 2082};
  enum Field { kStrength1, kStrength2, kSensitivity1, kSensitivity2, kRandomize1, kRandomize2, kSwing };

  // Under the project lock: the sequence whose selected events move, not
  // nested, or nested in an outer arrangement whose bars the grid follows.
  AdjustTimingDialog(LockToken& token, Sequence& sequence, std::int32_t editorGrid);
  AdjustTimingDialog(LockToken& token, Sequence& sequence, const TimingNesting& nesting, std::int32_t editorGrid);
  ~AdjustTimingDialog() override;

  bool OnInitDialog() override;

  // Calculate from the original timing: kept for the run only.
  static bool& FromOriginalTiming();

  // The settings the next preview step passes to the action.
  AdjustTimingSettings ActionSettings() const;
  bool SelectionHasLength() const noexcept { return hasLength_; }

 protected:
  void RunPreview(AdjustPreview& preview) override;
  void OnOtherControl(int controlId, WidgetEvent& event) override;
  void ShowValues() override;

 private:
  void ShowModeView();
  void EnableSwing();
  void Apply();

  ObjectRef outer_;
  TimingNesting nesting_;
  bool nested_ = false;
  std::int32_t editorGrid_;
  bool hasLength_ = false;
  ComboBoxControl grid_;
  ComboBoxControl mode_;
  StaticTextControl strengthLabel_;
  StaticTextControl randomizeLabel_;
  CheckBoxControl originalTiming_;
};
