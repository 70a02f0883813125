#pragma once
// A track chain as a stack of rows, the upper track first (the signal flows
// upwards): each row shows its track's gain and pan readouts, a send
// readout for a bus row, the device selector (output, effect, source,
// bounce or parameter), the input selector, and optionally a new-effect
// button, bypass buttons and a select button. The owner (a track header,
// the inspector, a mixer strip) sets the options, binds the tracks and lays
// the rack out for a width; the rack reports the height it needs.
//
// GUI thread. Layout, refresh and painting read the model under the shared
// project lock (the caller's token); the buttons and readouts change it
// under the exclusive lock through undoable track commands.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "editor/view/commands/menu_below.h"
#include "gui/controls/button_control.h"
#include "gui/controls/theme_palette.h"
#include "gui/geometry/rect.h"
#include "gui/hints/hint_bubble.h"
#include "gui/widgets/widget.h"
#include "model/tracks/track_edit_owner.h"
#include "regions/rack/rack_row.h"

class DatabaseObject;
class EditorView;
class Track;

// Whether a row's plug-in gets an editor button and an embedded editor.
struct RackEditorWants {
  bool button = false;
  bool embedded = false;
};

// The owner's choices. The defaults are those of a new rack.
struct RackOptions {
  bool inspectorLayout = false;  // bypass column one line wide; a bus selector toggles the sends
  bool mixerLayout = false;      // a compact strip whose rows keep to the bottom
  bool noPlaceholderLabels = false;
  bool smallSize = false;        // the small button size
  bool showHeaders = false;      // a name header above each chain's first row
  bool showEditors = false;      // editor buttons and embedded plug-in editors
  bool showSelectColumn = false;
  bool showNewEffectButtons = false;
  bool showBypassButtons = false;
  bool showChain = true;           // selector lines of rows that host an effect
  bool showSourceSelector = true;  // the selector line of the chain's last row
  bool showInputSelector = true;
  bool showGain = true;
  bool showPan = true;
  bool showSend = true;
  bool ownFader = false;  // off: the chain's fader track shows no readouts (its owner has the fader)
  bool showMaster = false;
  // 0 none, 1 dial, 2 slider, 3 slider with a value bubble, 4 slider with a readout.
  int controlType = 3;
  // The slider types' value-text widths of gain and pan (0: none).
  int gainTextWidth = 0;
  int panTextWidth = 0;
  // The knob sizes of gain (and send) and of pan, whose values the slider
  // with a readout writes on the knob (0: a plain knob without the value).
  PixelSize gainKnobText;
  PixelSize panKnobText;
  // 0: unlimited; else features are shed until the content fits.
  int maximumHeight = 0;
};

// The appearance values the layout follows.
struct RackMetrics {
  int buttonSize = 21;  // B
  int iconSize = 16;    // I
  int roundness = 20;   // R, percent
  int fontHeight = 13;  // the normal font's height
};

class RackView : public Widget {
 public:
  static constexpr int kMaxRows = 64;
  static constexpr ColorValue kTrackRowColors = 0xFFFFFFFF;

  RackView();
  ~RackView() override;

  // The owner's editor view; the rack lays out nothing without one.
  void SetView(EditorView* view) noexcept { view_ = view; }
  EditorView* View() const noexcept { return view_; }
  RackOptions& Options() noexcept { return options_; }
  const RackOptions& Options() const noexcept { return options_; }
  void SetMetrics(const RackMetrics& metrics) noexcept { metrics_ = metrics; }

  // Keeps rows 0..n-1 (at most 64) and appends empty ones up to n, in the
  // rack's row colour.
  void SetRowCount(int count);
  int RowCount() const noexcept { return rowCount_; }
  RackRow& Row(int index) noexcept { return *rows_[static_cast<std::size_t>(index)]; }
  const RackRow& Row(int index) const noexcept { return *rows_[static_cast<std::size_t>(index)]; }
  // One row per track from `last` up through its parent tracks to, not
  // including, `stop`; the upper track first. Null `last`: no rows.
  void BindTracks(LockToken& token, Track* stop, Track* last);
  // Places every row's parts for the width, then refreshes them.
  void Layout(LockToken& token, int width);
  // Labels, colours and checked states from the model; nothing moves.
  void Refresh(LockToken& token);
  // After a new colour setup: the rows refresh, and with them the bypass
  // buttons take the setup's mute colour (a bounce button its bounce
  // colour).
  void ApplyColorSetup(LockToken& token);
  // The row colour and the editor colour; kTrackRowColors takes each row's
  // colour from its track.
  void SetColors(ColorValue rowColor, ColorValue editorColor);
  // Mixer strips: the rows after the leading output and bus rows move down
  // by the room the rack has beyond its content.
  void AlignToBottom();

  int ContentHeight() const noexcept { return contentHeight_; }
  int NewEffectTop() const noexcept { return newEffectTop_; }
  // The features the last layout switched off to fit the maximum height,
  // in shedding order: chain selectors, gain and pan, source selectors,
  // input selectors.
  int ShedFeatures() const noexcept { return shed_; }
  // The row whose part is under the point (rack coordinates), -1 for none;
  // the readout: 1 gain, 2 pan, 3 send, 0 none.
  int RowAt(Point point) const noexcept;
  int ReadoutAt(int row, Point point) const noexcept;

  void Paint(Painter& painter, const Rect& clip) override;
  void OnShown(bool shown) override;
  bool OnMouseMove(WidgetEvent& event) override;
  void OnMouseEnter(Point point) override;
  void OnMouseLeave() override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnWheel(WidgetEvent& event) override;
  bool HandleEvent(WidgetEvent& event) override;

  // The value bubble's text while it is up (empty otherwise).
  const std::wstring& ValueHintText() const noexcept { return valueText_; }
  // Whether the track status bubble is up, and its lines.
  bool ShowsStatusHint() const noexcept;
  const HintBubble* StatusHint() const noexcept { return statusBubble_.get(); }
  // Hover and drag state (the readout of a drag, 1..3).
  int HoverRow() const noexcept { return hoverRow_; }
  int HoverReadout() const noexcept { return hoverReadout_; }
  bool IsDraggingReadout() const noexcept { return dragState_ == 1; }
  // A row move: the moved row and the row it goes before (-1 for none).
  bool IsMovingRow() const noexcept { return dragState_ == 2; }
  int MoveSource() const noexcept { return dragRow_; }
  int MoveTarget() const noexcept { return moveTarget_; }
  // Where a row move's mark shows: an insertion line with its band before
  // the target row, or (line empty) a band over the moved row's selector
  // when the row would stay where it is. False outside a row move.
  bool RowMoveMark(Rect& band, Rect& line) const;
  // A dragged project object over the rack: the drop state (3 output
  // mapping, 4 new effect, 5 device mapping, 6 input mapping, 7 preset,
  // 8 parameter; 0 none) and the row it would go to (-1 for none), and
  // where its mark shows: a band over the row's selector (input selector
  // for 6), or for a new effect the insertion mark before the row.
  int DropState() const noexcept { return dragState_ >= 3 ? dragState_ : 0; }
  int DropRow() const noexcept { return dropRow_; }
  bool DropMark(Rect& band, Rect& line) const;
  int OnDragOver(WidgetEvent& event, bool drop, int allowedEffects) override;
  void OnDragLeave() override;

  // The height the content needs changed (the owner lays out again).
  std::function<void()> sizeChanged;
  // Whether a press on a readout is the rack's (the tracks pane allows it
  // for its select, segment, pencil and scalpel tools only).
  std::function<bool()> readoutPressAllowed;
  // The track menu of the row's track below its selector.
  std::function<void(ButtonControl& selector, ObjectRef& track, int placement)> showTrackMenu;
  // Opens the track's properties on a page (3 gain, 4 pan, 5 send).
  std::function<void(ObjectRef& track, int page)> editProperties;
  // Posted by owners after changing an option; runs a layout.
  void PostLayout() { optionReceiver_.Post(); }
  // Called after a button changed the model.
  std::function<void()> changed;
  // Shows a menu below a part and returns the chosen id (unset: the
  // editor's popup menus; tests answer themselves).
  std::function<int(Widget& part, const MenuBuild& build)> showMenuBelow;

 protected:
  // Under the exclusive lock when a click needs it; the track of the row.
  Track* RowTrack(int row) const noexcept;

 private:
  // The rack's row colour on a row (none while each row takes its track's).
  void TakeRowColor(RackRow& row) const;
  // The status bubble of the row under a refused drag (-1: none).
  void ExplainRefusal(int row);
  struct Feature;
  int LayoutPass(LockToken& token, int width, int shed);
  // False when the row's editor needs changed: a layout is posted.
  bool RefreshRow(LockToken& token, RackRow& row);
  RackEditorWants EditorWantsOf(LockToken& token, const Track& track) const;
  // Makes, lays out and places the row's editor at the place's top for its
  // width; the running y after it (unchanged when it shows nothing).
  int PlaceEmbeddedEditor(LockToken& token, RackRow& row, Track& track, const Rect& place, int y);
  void DropEmbeddedEditor(RackRow& row);
  void SetHover(int row, int readout);
  // The value bubble of the hovered readout (control type 3 only).
  void ShowReadoutHint();
  void HideReadoutHint();
  // The status bubble over the row's selector while its track has a status.
  void ShowStatusHint(int row);
  void HideStatusHint();
  // Places the bubble beside the anchor (rack coordinates) in the window's
  // root widget.
  bool PlaceHint(HintBubble& bubble, const Rect& anchor);
  // Clears the readout drag's state (after the capture went) and gives the
  // value back.
  void EndReadoutDrag();
  // Ends a readout drag or row move that loses its row, its track or the
  // rack's showing, as the capture's loss would.
  void AbandonDrag();
  // A drag that left the selector of a track hosting an effect moves the
  // row (false for any other row); the target follows the pointer, and the
  // release moves the effect before the target.
  bool BeginRowMove(int row);
  int RowMoveTargetAt(int y) const noexcept;
  bool IsMoveToAnotherPlace() const noexcept;
  void FinishRowMove();
  void EndRowMove();
  // An insertion line with its band before the row.
  bool InsertionMark(int row, Rect& band, Rect& line) const;
  // The one device mapping, preset or parameter an internal drag carries
  // (of any project), else null.
  DatabaseObject* DraggedObject(LockToken& token) const;
  // The drop state for the object at the pointer's y and the target row;
  // the object becomes this project's counterpart. 0 when nothing takes it.
  int PlanDrop(LockToken& token, DatabaseObject*& object, int y, int& target) const;
  void SetDropMark(int state, int row);
  // Under the exclusive lock, as one undo step (the object and the row's
  // track may have gone meanwhile).
  void DropObject(ObjectRef& object, int state, int row, bool copy);
  // A drag that left a selector of a track hosting no effect takes out its
  // mapping or parameter (the input selector: its input mapping); false
  // when the row has none.
  bool DragOutRowObject(int row, bool input);
  bool ActOnButton(int rowIndex, int part, const WidgetEvent& event);
  bool ActOnSelector(int rowIndex, const WidgetEvent& event);
  bool ActOnInputSelector(int rowIndex, const WidgetEvent& event);
  bool ShowNewEffectMenu(int rowIndex);
  bool ShowBounceMenu(int rowIndex);
  ParameterReadout* ReadoutOf(int row, int readout) noexcept;
  static void OnModelSignal(void* self);
  // Lays the rack out again for the last width (an option or an embedded
  // editor's size changed) and tells the owner when its height changed.
  static void OnOptionSignal(void* self);

  std::array<std::unique_ptr<RackRow>, kMaxRows> rows_;
  int rowCount_ = 0;
  EditorView* view_ = nullptr;
  RackOptions options_;
  RackMetrics metrics_;
  int refusalRow_ = -1;
  ColorValue rowColor_ = kTrackRowColors;
  ColorValue editorColor_ = ThemeColorRef(3);
  int contentHeight_ = 0;
  int newEffectTop_ = 0;
  int shed_ = 0;
  int hoverRow_ = -1;
  int hoverReadout_ = 0;
  int dragState_ = 0;
  int dragRow_ = -1;
  int dragReadout_ = 0;
  int moveTarget_ = -1;
  int dropRow_ = -1;
  // The value a readout drag edits, held for the drag (its track is the
  // drag's track).
  TrackEditHold readoutHold_{this};
  std::unique_ptr<HintBubble> valueBubble_;
  std::unique_ptr<HintBubble> statusBubble_;
  std::wstring valueText_;
  SignalCallback modelReceiver_{this, &RackView::OnModelSignal};
  SignalCallback optionReceiver_{this, &RackView::OnOptionSignal};
  int layoutWidth_ = 0;
  // A layout asked for while the rack was hidden, made when it shows.
  bool layoutWhenShown_ = false;
};

// The background of a row of `own` whose chain ends at `end`: the group
// shade for a track holding tracks, the parameter shade for a parameter
// track, else the panel's, mixed with the end's colour by the colour
// setup's header opacity.
ColorValue TrackRowColor(const Track& own, const Track& end);

// The readout page of EditTrackProperties for a readout (1..3): 3, 4, 5.
constexpr int ReadoutPropertiesPage(int readout) noexcept { return readout + 2; }
