#pragma once
// The properties dialogs of the kinds whose settings are their height limits
// (Channels, Navigator), and of the kinds that add a fill opacity (Curve,
// Velocity) (windows tree). Each kind has its own template and control ids;
// OK stores the typed values, every change emitting the descriptor's
// changed signal once.

#include "gui/controls/edit_control.h"
#include "gui/windows/modal_dialog.h"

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

// Registers the four kinds' dialogs with the editor view's factory.
void RegisterHeightRegionDialogs();
