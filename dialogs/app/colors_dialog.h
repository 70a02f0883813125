#pragma once
// The Colors dialog (windows tree): the eight user entries of the theme
// palette and the colours of the colour setup as twenty colour fields with
// a "..." button each, the parameter and level meter gradations with their
// previews, the track colour opacities and the group and parameter track
// luminance offsets. OK and Apply write the palette entries and hand a
// colour setup built from the fields to the application.

#include <array>
#include <functional>

#include "dialogs/app/colors_dialog_values.h"
#include "dialogs/app/gradient_swatch.h"
#include "gui/controls/edit_control.h"
#include "gui/controls/owner_drawn_static.h"
#include "gui/windows/modal_dialog.h"

struct ColorsDialogServices {
  // The colour setup the dialog starts from.
  const ColorSetup* colors = nullptr;
  // Runs the colour chooser over the owner from the colour; true with the
  // chosen colour on OK.
  std::function<bool(WindowBase& owner, ColorValue& color)> chooseColor;
  // Replaces the application's colour setup and re-applies the appearance.
  std::function<void(const ColorSetup& colors)> apply;
};

class ColorsDialog : public ModalDialog {
 public:
  static constexpr int kResourceId = 1016;
  static constexpr int kApplyId = 2086;
  static constexpr int kParamLowId = 2130, kParamPreviewId = 2132, kParamHighId = 2131;
  static constexpr int kParamLowButtonId = 2133, kParamHighButtonId = 2134;
  static constexpr int kMeterLowId = 2117, kMeterPreviewId = 2119, kMeterHighId = 2118;
  static constexpr int kMeterLowButtonId = 2120, kMeterHighButtonId = 2121;
  static constexpr int kTrackOpacityId = 2124;
  static constexpr int kHeaderOpacityId = 2105;
  static constexpr int kLaneOpacityId = 2109;
  static constexpr int kGroupLuminanceId = 2113;
  static constexpr int kParamLuminanceId = 2115;

  explicit ColorsDialog(ColorsDialogServices services);

  bool OnInitDialog() override;
  bool CanAccept() override;
  void OnEndDialog(int result) override;
  void OnControlEvent(int controlId, WidgetEvent& event) override;

  // What the fields hold now.
  ColorDialogValues Values() const;

 private:
  static constexpr int kGradientEnds = 4;
  void Load();
  void ShowPreviews();
  bool ChooseInto(OwnerDrawnStatic& field);
  void EnableApply(bool enabled);

  ColorsDialogServices services_;
  std::array<OwnerDrawnStatic, kColorRowCount> fields_;
  std::array<OwnerDrawnStatic, kGradientEnds> ends_;  // param low, high, meter low, high
  GradientSwatch paramPreview_;
  GradientSwatch meterPreview_;
  std::array<EditControl, 5> numbers_;
  // Colours as the fields hold them; a field's own colour is resolved.
  std::array<ColorValue, kColorRowCount> rowValues_{};
  std::array<ColorValue, kGradientEnds> endValues_{};
  bool loading_ = false;
};

// Runs the dialog over the owner; the result of RunModalDialog.
int ShowColorsDialog(WindowBase* owner, ColorsDialogServices services);
