#pragma once
// The toolbar elements that choose how the editor edits: the nine tool
// buttons, the particle zoom of sound editors and the four region toggles.
// Each works on the editor it sits in and on that editor's profile.

#include <cstdint>

#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "regions/toolbar/appearance_follower.h"

// A tool button (65736-65744): lit while its tool is the editor's active
// tool (the modifier tool while one is held); a click makes it the tool.
class ToolElementButton final : public ButtonControl {
 public:
  ToolElementButton(std::int32_t id, int tool, int iconIndex);
  ~ToolElementButton() override;

  void OnShown(bool shown) override;
  bool HandleEvent(WidgetEvent& event) override;
  void Update();
  int ToolNumber() const noexcept { return tool_; }

 private:
  static void UpdateThunk(void* self) { static_cast<ToolElementButton*>(self)->Update(); }

  int tool_;
  AppearanceFollower images_{*this};
  SignalCallback updateCallback_{this, &ToolElementButton::UpdateThunk};
};

// Particle zoom (65745): in a sound editor, one sample per pixel column
// from the visible start.
class ParticleZoomButton final : public ButtonControl {
 public:
  static constexpr std::int32_t kElementId = 65745;

  ParticleZoomButton();
  void OnShown(bool shown) override { images_.Follow(shown); }
  bool HandleEvent(WidgetEvent& event) override;

 private:
  AppearanceFollower images_{*this};
};

// A region toggle (65729-65732: Navigator, Marker, Tempo, Velocity): lit
// while the editor shows that region; it takes the editor's state when it
// shows and keeps its own after that.
class RegionToggleButton final : public ButtonControl {
 public:
  static constexpr std::int32_t kFirstElementId = 65729;

  explicit RegionToggleButton(int index);

  // The width of the toggle's label plus a button size.
  static std::int32_t Measure(int index);
  void OnShown(bool shown) override;
  bool HandleEvent(WidgetEvent& event) override;
  int Index() const noexcept { return index_; }

 private:
  int index_;
};
