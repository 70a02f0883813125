#pragma once
// The toolbar's Global solo (65752), Global mute (65753) and Global record
// (65754) buttons: lit while any track of the edited arrangement has that
// state, with a hint listing those tracks; a click switches the state off
// on all of them as one undo step.

#include <cstdint>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "core/signals/signal.h"
#include "gui/controls/tool_button.h"
#include "regions/toolbar/appearance_follower.h"

class Arrangement;
class Track;

enum class TrackStateKind { kSolo = 0, kMute = 1, kRecordArm = 2 };

class TrackStateButton final : public ToolButton {
 public:
  static constexpr std::int32_t kFirstElementId = 65752;

  explicit TrackStateButton(TrackStateKind kind);
  ~TrackStateButton() override;

  void OnShown(bool shown) override;
  void OnHoverChanged(bool hovered) override;
  bool HandleEvent(WidgetEvent& event) override;
  void Update();
  void UpdateColors();

  // How many tracks of the arrangement have the state.
  int CountOf(const Arrangement& arrangement) const;
  // The hint's lines: the heading, then one name per track with the state
  // in track order (a parameter track as "<parent>: <name>").
  std::vector<std::wstring> HintLines(const Arrangement& arrangement) const;
  // Switches the state off on every track that has it, as one undo step;
  // false when none had it.
  bool ResetAll(LockToken& token, Arrangement& arrangement) const;

 private:
  static void UpdateThunk(void* self) { static_cast<TrackStateButton*>(self)->Update(); }
  bool Has(const Track& track) const;
  void BuildHint();

  TrackStateKind kind_;
  AppearanceFollower images_{*this};
  SignalCallback updateCallback_{this, &TrackStateButton::UpdateThunk};
};
