#pragma once
// The first section of the track inspector: the inspected track's header
// ("Track:" and its name), a row of buttons (track menu, status, bounce,
// solo, mute, record arm, properties, stickie note), the transpose and
// random readouts the track has switched on, and the list of the track's
// parameter, SysEx, sequence and sound events. The panel finds its
// inspector as its nearest ancestor with the page's id and takes the
// editor, the metrics and the control type from it.
//
// GUI thread. Reads hold the project lock shared; the buttons, readout
// drags and the Delete key act under the exclusive lock as undo steps.

#include <array>
#include <cstdint>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "editor/readouts/track_value_edits.h"
#include "gui/controls/tool_button.h"
#include "gui/dropdown/drop_down_selector.h"
#include "gui/knobs/parameter_readout.h"
#include "pages/inspector/inspector_event_list.h"

class Track;
class TrackInspector;

class InspectorTrackPanel : public DropDownSelector {
 public:
  static constexpr std::int32_t kElementId = 0x10027;  // inspector.trackpanel
  enum ButtonRole : int { kTrackMenu = 0, kProperties, kStickie, kBounce, kSolo, kMute, kRecordArm, kStatus, kButtonCount };
  // Only the first three readouts are placed.
  static constexpr int kReadoutCount = 3;

  InspectorTrackPanel();
  ~InspectorTrackPanel() override;

  // The track whose state the panel shows (the inspector's main track).
  void SetTrack(Track* track);
  Track* GetTrack() const;
  // Posts the button, layout and list refreshes.
  void PostRefresh();
  // Posts only the button refresh (the buttons' colours follow the setup).
  void PostButtonRefresh() { buttonReceiver_.Post(); }
  // The layout, posted (the readouts follow the inspector's control type).
  void PostLayout() { layoutReceiver_.Post(); }

  void RefreshButtons();
  void Layout();
  void RebuildEventList();

  ButtonControl& RoleButton(int role);
  ParameterReadout& Readout(int kind) { return readouts_[static_cast<std::size_t>(kind)]; }
  InspectorEventList& Events() { return list_; }

  void OnShown(bool shown) override;
  // Repaints the panel, for the frame around its focused list.
  void OnFocusChanged(bool /*focused*/) override { InvalidateAll(); }
  void OnResized() override { layoutReceiver_.Post(); }
  void Paint(Painter& painter, const Rect& clip) override;
  void PaintOverButton(Painter& painter, DropDownButton& button, const Rect& clip) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnKey(int virtualKey, int keyFlags) override;
  bool HandleEvent(WidgetEvent& event) override;

 private:
  static void ButtonsThunk(void* self) { static_cast<InspectorTrackPanel*>(self)->RefreshButtons(); }
  static void LayoutThunk(void* self) { static_cast<InspectorTrackPanel*>(self)->Layout(); }
  static void ListThunk(void* self) { static_cast<InspectorTrackPanel*>(self)->RebuildEventList(); }
  static void SelectionThunk(void* self) { static_cast<InspectorTrackPanel*>(self)->FollowEventSelection(); }
  // The rows take the selection the arrangement's events have now, unless
  // a rebuild is on its way (which takes it too).
  void FollowEventSelection();
  TrackInspector* Inspector() const;
  std::int32_t ButtonSize() const;
  int ReadoutAt(Point point) const;
  void ActOnButton(int role, std::uint32_t eventFlags);
  void ConnectTrackSignals();

  ObjectRef track_;
  std::array<ButtonControl, kButtonCount - 2> plainButtons_;  // all but the stickie and status buttons
  ToolButton stickie_;
  ToolButton status_;
  std::array<ParameterReadout, kReadoutCount> readouts_;
  std::array<TrackValueEdits, kReadoutCount> edits_;
  std::array<bool, kReadoutCount> placed_{};
  bool dragging_ = false;
  int dragReadout_ = -1;
  InspectorEventList list_;
  SignalCallback buttonReceiver_{this, &ButtonsThunk};
  SignalCallback layoutReceiver_{this, &LayoutThunk};
  SignalCallback listReceiver_{this, &ListThunk};
  SignalCallback selectionReceiver_{this, &SelectionThunk};
};
