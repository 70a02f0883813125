#pragma once
// The inspector's rack: it follows the focus track of the arrangement its
// editor view edits, showing the focus track's chain (from the master
// track's children, or from the nearest automation lane above, down to
// the chain's source). A focus track above a row already shown keeps that
// row's chain. It rebinds when the editor's object, the focus track or the
// track structure change.

#include "regions/rack/rack_view.h"

class InspectorRackView final : public RackView {
 public:
  static constexpr std::int8_t kRebuildPriority = 14;
  static constexpr std::int8_t kChainPriority = 13;

  InspectorRackView();
  ~InspectorRackView() override;

  void OnShown(bool shown) override;
  // Reconnects the chain receiver to the edited arrangement, removes the
  // rows and chooses the chain anew.
  void Rebuild();
  // Chooses the chain for the focus track, binds it and lays it out for
  // the rack's width; the size-changed call follows a new height.
  void Rebind();

 private:
  static void OnRebuildSignal(void* self);
  static void OnChainSignal(void* self);

  SignalCallback rebuildReceiver_{this, &InspectorRackView::OnRebuildSignal};
  SignalCallback chainReceiver_{this, &InspectorRackView::OnChainSignal};
};
