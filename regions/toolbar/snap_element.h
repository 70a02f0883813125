#pragma once
// The toolbar's snap element (65746): the Snap button, lit while snapping
// is on, joined to the grid button that names the grid and opens the grid
// and snap menu. Both are usable only in editors of musical time.

#include <cstdint>
#include <string>

#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "gui/widgets/widget.h"

class EditorView;
class MenuBuilder;

class SnapElement final : public Widget {
 public:
  static constexpr std::int32_t kElementId = 65746;
  static constexpr std::int32_t kSnapButtonId = 65747;
  static constexpr std::int32_t kGridButtonId = 65748;
  static constexpr int kClosestCommand = 33419;
  static constexpr int kPreviousCommand = 33420;
  static constexpr int kRelativeCommand = 33421;
  static constexpr int kEditCursorCommand = 33422;

  SnapElement();
  ~SnapElement() override;

  // Both buttons' width for a height h.
  std::int32_t Measure(std::int32_t h);
  // The slot rectangle grown by the spacing unit; the buttons inside.
  void SetRect(const Rect& slot) override;
  void OnShown(bool shown) override;
  bool HandleEvent(WidgetEvent& event) override;
  void Update();
  void ShowSnapMenu();

  // The grid menu of the editor's grid code with the four snap options.
  static void BuildSnapMenu(MenuBuilder& menu, const EditorView& editor);
  // Carries out a choice of that menu (0: nothing).
  static void ApplySnapMenuChoice(EditorView& editor, int command);

  ButtonControl& SnapButton() noexcept { return snap_; }
  ButtonControl& GridButton() noexcept { return grid_; }

 private:
  static void UpdateThunk(void* self) { static_cast<SnapElement*>(self)->Update(); }

  ButtonControl snap_;
  ButtonControl grid_;
  std::int32_t snapWidth_ = 0;
  std::int32_t gridWidth_ = 0;
  std::int32_t shownGrid_ = 56;  // no editor's code: the first update labels
  SignalCallback updateCallback_{this, &SnapElement::UpdateThunk};
};

// "Bar", "1/4", "1/8 (3)", "1/8 (.)" and so on.
std::wstring GridLabel(std::int32_t code);
