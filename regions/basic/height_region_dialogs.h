#pragma once
// The properties dialogs of the kinds whose settings are their height limits
// (Channels, Navigator), of the kinds that add a fill opacity (Curve,
// Velocity), and of the Embedded Editor, which adds its title bar (windows
// tree). Each kind has its own template and control ids;
// OK stores the typed values, every change emitting the descriptor's
// changed signal once.

#include "gui/controls/check_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"

class EmbeddedEditorRegionType;
class FillRegionType;
class RegionType;

struct HeightDialogLayout {
  int resourceId;
  int minHeightId;
  int maxHeightId;
};

struct FillDialogLayout {
  HeightDialogLayout heights;
  int opacityId;
};

inline constexpr HeightDialogLayout kChannelsHeightDialog{1014, 2098, 2097};
inline constexpr HeightDialogLayout kNavigatorHeightDialog{1068, 2400, 2399};
inline constexpr FillDialogLayout kCurveFillDialog{{1007, 2160, 2159}, 2161};
inline constexpr FillDialogLayout kVelocityFillDialog{{1067, 2906, 2905}, 2907};
inline constexpr HeightDialogLayout kEmbeddedEditorHeightDialog{1069, 2326, 2325};

class HeightRegionPropertiesDialog : public ModalDialog {
 public:
  HeightRegionPropertiesDialog(RegionType& region, const HeightDialogLayout& layout);

  bool OnInitDialog() override;
  bool CanAccept() override;

 private:
  RegionType& region_;
  EditControl minHeight_;
  EditControl maxHeight_;
};

class FillRegionPropertiesDialog : public HeightRegionPropertiesDialog {
 public:
  FillRegionPropertiesDialog(FillRegionType& region, const FillDialogLayout& layout);

  bool OnInitDialog() override;
  bool CanAccept() override;

 private:
  FillRegionType& fillRegion_;
  EditControl opacity_;
};

class EmbeddedEditorRegionPropertiesDialog : public HeightRegionPropertiesDialog {
 public:
  static constexpr int kTitleBarId = 2327;

  explicit EmbeddedEditorRegionPropertiesDialog(EmbeddedEditorRegionType& region);

  bool OnInitDialog() override;
  bool CanAccept() override;

 private:
  EmbeddedEditorRegionType& embedded_;
  CheckBoxControl titleBar_;
};

// Registers the five kinds' dialogs with the editor view's factory.
void RegisterHeightRegionDialogs();
