#pragma once
// The toolbar's Undo (65734) and Redo (65735) buttons, usable while the
// edited object has something to undo or redo, with a hint naming the
// step; Shift+click or a right click asks the editor for the history
// list instead. And the New track button (65751).

#include <cstdint>
#include <string>

#include "core/signals/signal.h"
#include "gui/controls/tool_button.h"
#include "regions/toolbar/appearance_follower.h"

class UndoItem;
class UndoHistory;

class HistoryButton : public ToolButton {
 public:
  ~HistoryButton() override;

  void OnShown(bool shown) override;
  void OnHoverChanged(bool hovered) override;
  bool HandleEvent(WidgetEvent& event) override;
  // Follows the edited object's history: enabled state and hint.
  void Update();
  // "Undo: <name>" ("Redo: ..."), or none when there is nothing to do.
  std::wstring HintText() const;

 protected:
  HistoryButton(std::int32_t elementId, bool redo);

 private:
  static void UpdateThunk(void* self) { static_cast<HistoryButton*>(self)->Update(); }
  // The step a click would take back or do again; null when none.
  const UndoItem* NextStep(const UndoHistory& history) const;
  void BuildHint();

  bool redo_;
  AppearanceFollower images_{*this};
  SignalCallback updateCallback_{this, &HistoryButton::UpdateThunk};
};

class UndoButton final : public HistoryButton {
 public:
  static constexpr std::int32_t kElementId = 65734;
  UndoButton() : HistoryButton(kElementId, false) {}
};

class RedoButton final : public HistoryButton {
 public:
  static constexpr std::int32_t kElementId = 65735;
  RedoButton() : HistoryButton(kElementId, true) {}
};

// A click adds a track as the track menu's "Add New Track" does; a right
// click opens the editor's add-track menu.
class NewTrackButton final : public ToolButton {
 public:
  static constexpr std::int32_t kElementId = 65751;
  static constexpr int kAddTrackCommand = 32964;

  NewTrackButton();
  void OnShown(bool shown) override;
  bool HandleEvent(WidgetEvent& event) override;

 private:
  AppearanceFollower images_{*this};
};
