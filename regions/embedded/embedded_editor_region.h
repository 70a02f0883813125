#pragma once
// The Embedded Editor pane of an arrangement editor: a second editor view,
// below an optional title bar, that edits the sequence or sound of the
// arrangement's focus event in place. It follows the focus event, aligns
// its time axis with the host's (and shares the host's visible range when
// its profile has no time ruler), can be minimised to its title bar
// (animated over the program's heartbeat) and is resized by dragging the
// title bar like the editor's splitter. Its minimised state and normal
// height live in its descriptor.
//
// GUI thread only; binding reads the model under the shared project lock.

#include <cstdint>
#include <functional>
#include <string>

#include "editor/view/editor_view.h"
#include "editor/view/pane_height_animation.h"
#include "editor/view/region.h"

class EmbeddedEditorRegionType;

class EmbeddedEditorRegion final : public Region {
 public:
  static constexpr std::int32_t kRegionId = EditorView::kEmbeddedRegionElementId;

  explicit EmbeddedEditorRegion(EmbeddedEditorRegionType& descriptor);
  ~EmbeddedEditorRegion() override;

  // Whether minimising animates (the program's [Settings] Animations);
  // without it, it does.
  static void SetAnimationsSetting(std::function<bool()> animations);

  EditorView& Embedded() noexcept { return embedded_; }
  // Whether the embedded editor shows an object (it is attached below the
  // title bar).
  bool IsBound() const noexcept { return embedded_.Parent() == this; }
  // The title bar's height, 0 when the descriptor hides it.
  int TitleHeight() const;
  // "Editor: {name}" while the embedded editor edits an object, else
  // "Editor".
  std::wstring Title() const;
  bool IsMinimized() const noexcept { return minimized_; }
  bool IsAnimating() const noexcept { return animation_.animating; }
  bool IsDragging() const noexcept { return dragging_; }
  int NormalHeight() const noexcept { return normalHeight_; }

  // Binds the embedded editor to the host's focus sequence or sound event,
  // or clears it when there is none.
  void Bind();
  // Minimises the pane to its title bar or restores its normal height
  // (animated when the setting says so); nothing when minimising and no
  // other pane could take the room.
  void ToggleMinimized();

  int ClampHeight(const TimelineView& view, int height) const override;
  bool TakeFocus() override;
  bool TakeFocusOrExpand() override;
  void Rebuild() override;
  void ConnectSignals(LockToken& token) override;

  void OnShown(bool shown) override;
  void OnFocusChanged(bool focused) override;
  void OnResized() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool UpdateCursor(Point point) override;
  void OnCaptureLost() override;
  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  bool OnKey(int virtualKey, int keyFlags) override;
  bool HandleEvent(WidgetEvent& event) override;

 private:
  EmbeddedEditorRegionType* Settings() const noexcept;
  EditorView* HostView() const noexcept { return View(); }
  bool EditsObject() const;
  bool HasTimeRuler() const;
  // Whether the embedded editor still shows an event of the arrangement
  // at its place, on its object and offset.
  bool StillShowsEventOf(LockToken& token, const Sequence& arrangement) const;
  void Unbind();
  void AlignWithHost();
  // The embedded range: the outer event's own range with a time ruler
  // (unless empty), else the host's visible range.
  void FollowRange();
  void FocusInnermost();
  void StoreMinimized(bool minimized);
  void StoreNormalHeight(int height);
  void RelayoutHost();
  void AnimateStep();
  void EndAnimation();
  void EndDrag();
  void InvalidateTitle();

  static void OnHostFocusEvent(void* self);
  static void OnEmbeddedLayout(void* self);
  static void OnHostRange(void* self);
  static void OnEmbeddedRange(void* self);
  static void OnAnimationTick(void* self);

  Widget title_;
  EditorView embedded_{true};
  bool minimized_ = false;
  int normalHeight_ = 0;

  bool dragging_ = false;
  bool dragMoved_ = false;
  int pressY_ = 0;
  int pressTop_ = 0;
  bool savedMinimized_ = false;
  int savedNormalHeight_ = 0;

  PaneHeightAnimation animation_;

  SignalCallback animationStep_{this, &EmbeddedEditorRegion::OnAnimationTick};
  SignalCallback hostFocusEvent_{this, &EmbeddedEditorRegion::OnHostFocusEvent};
  SignalCallback embeddedLayout_{this, &EmbeddedEditorRegion::OnEmbeddedLayout};
  SignalCallback hostRange_{this, &EmbeddedEditorRegion::OnHostRange};
  SignalCallback embeddedRange_{this, &EmbeddedEditorRegion::OnEmbeddedRange};
};
