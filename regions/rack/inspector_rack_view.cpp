/*
 * Keeps the inspector's rack bound to the focus track's chain. Showing the view connects it to the
 * editor view and calls Rebuild, which connects to the edited arrangement and calls Rebind. After
 * that, a new edited object leads to Rebuild, while a focus or structure change needs only Rebind.
 * Hiding drops the connections, pending calls and rows.
 */
#include "regions/rack/inspector_rack_view.h"

#include <array>

#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/rack/rack_chain.h"

InspectorRackView::InspectorRackView() {
  rebuildReceiver_.SetPriority(kRebuildPriority);
  chainReceiver_.SetPriority(kChainPriority);
  Options().inspectorLayout = true;
  Options().showHeaders = true;
  Options().showSelectColumn = true;
  Options().showNewEffectButtons = true;
  Options().showBypassButtons = true;
  Options().ownFader = true;
}

InspectorRackView::~InspectorRackView() {
  rebuildReceiver_.Close();
  chainReceiver_.Close();
}

void InspectorRackView::OnShown(bool shown) {
  RackView::OnShown(shown);
  if (shown) {
    if (EditorView* view = View()) rebuildReceiver_.ConnectTo(view->ObjectChanged);
    Rebuild();
    return;
  }
  rebuildReceiver_.DisconnectFromAll();
  chainReceiver_.DisconnectFromAll();
  rebuildReceiver_.CancelPending();
  chainReceiver_.CancelPending();
  SetRowCount(0);
}

void InspectorRackView::Rebuild() {
  EditorView* view = View();
  if (view == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  chainReceiver_.DisconnectFromAll();
  if (Arrangement* arrangement = view->GetEditedArrangement(token)) {
    chainReceiver_.ConnectTo(arrangement->FocusTrackChanged);
    chainReceiver_.ConnectTo(arrangement->StructureChanged);
  }
  // With no rows left, Rebind has no shown tracks to pass on, so the old object's rows cannot
  // influence the choice.
  SetRowCount(0);
  Rebind();
  // The chain has just been bound, so a call still waiting would only repeat the work.
  chainReceiver_.CancelPending();
}

void InspectorRackView::Rebind() {
  EditorView* view = View();
  if (view == nullptr) return;
  // Rebuild calls this while holding its own shared lock, so the two guards nest.
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Arrangement* arrangement = view->GetEditedArrangement(token);
  Track* focus = arrangement != nullptr ? arrangement->GetFocusTrack() : nullptr;
  // Collected before BindTracks replaces the rows; entries past RowCount stay null.
  std::array<Track*, kMaxRows> shown{};
  for (int i = 0; i < RowCount(); ++i) shown[static_cast<std::size_t>(i)] = RowTrack(i);
  const InspectorChain chain = ChooseInspectorChain(focus, Options().showMaster, shown.data(), RowCount());
  const int before = ContentHeight();
  BindTracks(token, chain.stop, chain.last);
  Layout(token, RectRef().width);
  if (ContentHeight() != before && sizeChanged) sizeChanged();
}

void InspectorRackView::OnRebuildSignal(void* self) { static_cast<InspectorRackView*>(self)->Rebuild(); }
void InspectorRackView::OnChainSignal(void* self) { static_cast<InspectorRackView*>(self)->Rebind(); }
