#pragma once
// The Velocity pane under a note editor: one bar per note of the edited
// object, as high as its attack (or release) velocity, over a scale of
// labelled velocity rows. The pencil draws velocities along its path (Alt:
// relative to the press, shown by a guide line), Ctrl+drag pulls the
// selected notes' velocities toward the press velocity and shifts them,
// and Shift+drag selects the notes inside a rectangle of time and
// velocity. Each stroke is one step of the object's history; a right press
// during one takes it back.
//
// GUI thread only; painting under the shared project lock, every change
// under the exclusive one.

#include <cstdint>

#include "regions/curve/scale_pane.h"

class AdjustVelocitiesAction;
class DrawVelocityAction;
class MenuBuilder;
class VelocityRegionType;
struct NoteEvent;

class VelocityRegion final : public ScalePane {
 public:
  static constexpr std::int32_t kRegionId = 65774;
  static constexpr std::int32_t kAttackButtonId = 65775;
  static constexpr std::int32_t kReleaseButtonId = 65776;
  static constexpr std::int32_t kSelectedButtonId = 65777;
  static constexpr int kSelectedCommand = 33363;
  static constexpr int kAttackCommand = 33364;
  static constexpr int kReleaseCommand = 33365;
  static constexpr int kDrawDrag = 33;
  static constexpr int kAdjustDrag = 34;

  explicit VelocityRegion(VelocityRegionType& descriptor);
  ~VelocityRegion() override;

  bool OnlySelected() const noexcept { return onlySelected_; }
  bool Attack() const noexcept { return attack_; }
  // Stores the choice in the pane and its descriptor and shows it.
  void SetOnlySelected(bool on);
  void SetAttack(bool on);
  // The velocity a note's bar shows.
  int BarVelocity(const NoteEvent& note) const noexcept;

  void OnShown(bool shown) override;
  void Rebuild() override;
  int ClampHeight(const TimelineView& view, int height) const override;
  bool HandleCommand(int commandId) override;
  bool HandleEvent(WidgetEvent& event) override;
  void ShowContextMenu(Point point) override;
  // The pane's own items after the Edit menu, under the caller's shared
  // lock.
  void BuildContextMenu(LockToken& token, MenuBuilder& menu);
  void OnEventsChanged() override;

  void Paint(Painter& painter, const Rect& clip) override;
  void DrawGrid(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& clip) override;

  bool OnLeftDown(WidgetEvent& event) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  void OnCaptureLost() override;
  bool UpdateCursor(Point point) override;

 private:
  VelocityRegionType* Settings() const noexcept;
  Sequence* EditedObject(const LockToken& token) const;
  void ShowChoices();
  void PaintBar(Painter& painter, LockToken& token, const NoteEvent& note, std::uint8_t fillAlpha, const Rect& clip);
  // One drawing step at a view time and row.
  void DrawVelocityAt(LockToken& token, std::int64_t viewTime, int row);
  void AdjustByDrag(LockToken& token, int column, int row);
  void SelectInRectangle(LockToken& token, std::int64_t viewTime, int row);
  void ShowSelectionRectangle(LockToken& token, std::int64_t viewTime, int row);
  void ForgetActions() noexcept;
  bool CancelStroke();

  bool onlySelected_ = false;
  bool attack_ = true;
  bool relative_ = false;
  std::uint8_t pressVelocity_ = 0;
  Point pressPoint_;
  DrawVelocityAction* drawAction_ = nullptr;
  std::int32_t drawStamp_ = 0;
  AdjustVelocitiesAction* adjustAction_ = nullptr;
  std::int32_t adjustStamp_ = 0;
};
