/*
 * Edits a region descriptor through modal dialogs that share one base for the two height fields.
 * The constructors bind the controls to the ids of a layout, OnInitDialog copies the descriptor
 * into them, and CanAccept writes them back. Each derived override runs its base version first and
 * then handles its own extra control. The dialogs keep references, so the descriptor must outlive
 * them.
 */
#include "regions/basic/height_region_dialogs.h"

#include <memory>

#include "editor/profiles/embedded_editor_region_type.h"
#include "editor/profiles/fill_region_type.h"
#include "editor/profiles/region_height_limits.h"
#include "editor/view/region_properties_dialogs.h"

HeightRegionPropertiesDialog::HeightRegionPropertiesDialog(RegionType& region, const HeightDialogLayout& layout)
    : ModalDialog(layout.resourceId), region_(region) {
  // The pairs hold pointers, so the loop binds the member controls themselves and not copies.
  for (auto [edit, id] : {std::pair{&minHeight_, layout.minHeightId}, std::pair{&maxHeight_, layout.maxHeightId}}) {
    edit->Bind(*this, id, kControlNumeric | kControlBuddy);
    edit->SetRange(0, kRegionHeightLimit);
  }
}

bool HeightRegionPropertiesDialog::OnInitDialog() {
  minHeight_.SetValue(region_.minHeight);
  maxHeight_.SetValue(region_.maxHeight);
  return true;
}

bool HeightRegionPropertiesDialog::CanAccept() {
  // Both limits are handed over in one call, so the store sees them as a pair.
  StoreRegionHeightLimits(region_, static_cast<int>(minHeight_.GetValue()), static_cast<int>(maxHeight_.GetValue()));
  return true;
}

FillRegionPropertiesDialog::FillRegionPropertiesDialog(FillRegionType& region, const FillDialogLayout& layout)
    : HeightRegionPropertiesDialog(region, layout.heights), fillRegion_(region) {
  opacity_.Bind(*this, layout.opacityId, kControlNumeric | kControlBuddy);
  opacity_.SetRange(0, FillRegionType::kMaxFillOpacity);
}

bool FillRegionPropertiesDialog::OnInitDialog() {
  HeightRegionPropertiesDialog::OnInitDialog();
  opacity_.SetValue(fillRegion_.fillOpacity);
  return true;
}

bool FillRegionPropertiesDialog::CanAccept() {
  // The base result can be dropped, as it is true in every case; the heights are stored before the
  // opacity.
  HeightRegionPropertiesDialog::CanAccept();
  StoreFillOpacity(fillRegion_, static_cast<int>(opacity_.GetValue()));
  return true;
}

EmbeddedEditorRegionPropertiesDialog::EmbeddedEditorRegionPropertiesDialog(EmbeddedEditorRegionType& region)
    : HeightRegionPropertiesDialog(region, kEmbeddedEditorHeightDialog), embedded_(region) {
  titleBar_.Bind(*this, kTitleBarId, 0);
}

bool EmbeddedEditorRegionPropertiesDialog::OnInitDialog() {
  HeightRegionPropertiesDialog::OnInitDialog();
  titleBar_.SetChecked(embedded_.titleBar);
  return true;
}

bool EmbeddedEditorRegionPropertiesDialog::CanAccept() {
  HeightRegionPropertiesDialog::CanAccept();
  // An unchanged box emits nothing, and the flag is set before the signal so that listeners read
  // the new value.
  if (titleBar_.IsChecked() != embedded_.titleBar) {
    embedded_.titleBar = titleBar_.IsChecked();
    embedded_.Changed.Emit();
  }
  return true;
}

void RegisterHeightRegionDialogs() {
  for (auto [kind, layout] : {std::pair{RegionKind::kChannels, kChannelsHeightDialog},
                              std::pair{RegionKind::kNavigator, kNavigatorHeightDialog}})
    RegisterRegionPropertiesDialog(kind, [layout](RegionType& descriptor) -> std::unique_ptr<ModalDialog> {
      // The layout is captured by value because the factory runs after the loop variable is gone.
      return std::make_unique<HeightRegionPropertiesDialog>(descriptor, layout);
    });
  for (auto [kind, layout] : {std::pair{RegionKind::kCurve, kCurveFillDialog},
                              std::pair{RegionKind::kVelocity, kVelocityFillDialog}})
    RegisterRegionPropertiesDialog(kind, [layout](RegionType& descriptor) -> std::unique_ptr<ModalDialog> {
      // The cast is unchecked: both kinds in this loop need descriptors derived from
      // FillRegionType.
      return std::make_unique<FillRegionPropertiesDialog>(static_cast<FillRegionType&>(descriptor), layout);
    });
  RegisterRegionPropertiesDialog(RegionKind::kEmbeddedEditor, [](RegionType& descriptor) -> std::unique_ptr<ModalDialog> {
    return std::make_unique<EmbeddedEditorRegionPropertiesDialog>(static_cast<EmbeddedEditorRegionType&>(descriptor));
  });
}
