#pragma once
// The toolbar's eight transport buttons: Power (65759), Stop (65760), Play
// (65761), Loop (65762), Record (65764), Metronome (65765), Punch in
// (65766) and Punch out (65767). Each drives the object of its editor (the
// outer object when it edits nested), shows that object's state as lit and
// is usable while the editor edits something; Shift and Alt clicks on
// Loop and the punch buttons set the boundary at the (snapped) position or
// from the selection. Requests go through the program's engine link.

#include <cstdint>

#include "core/project_lock.h"
#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "gui/controls/tool_button.h"
#include "regions/toolbar/appearance_follower.h"

class EditorView;
class Sequence;
class SurfaceEngineLink;

enum class TransportAction { kPower, kStop, kPlay, kLoop, kRecord, kMetronome, kPunchIn, kPunchOut };

// What the editor's transport shows on a button.
struct TransportState {
  bool lit = false;
  bool enabled = false;
};

// The action of a transport element id; false for other ids.
bool TransportActionOf(std::int32_t id, TransportAction& action) noexcept;
std::int32_t TransportElementId(TransportAction action) noexcept;

// The button's state in the editor, and its click with the event's
// modifier flags.
TransportState ReadTransportState(TransportAction action, EditorView* editor);
void RunTransportClick(TransportAction action, EditorView* editor, std::uint32_t flags);

// The program's engine link; none before the engine runs.
SurfaceEngineLink* TransportLink();
// The object's position as the transport shows it.
std::int64_t TransportCursorPosition(LockToken& token, Sequence& object);
// Loop, punch in or punch out at the editor's cursor (snapped as its snap
// settings say), or from its selection.
void SetTransportRangeBoundary(TransportAction action, EditorView& editor, bool fromSelection);

// Follows the sources of a transport button's state while it is shown.
class TransportStateFollower {
 public:
  // Told after each refresh whether the button shows lit.
  using LitChanged = void (*)(ButtonControl& button, bool lit);

  TransportStateFollower(ButtonControl& button, TransportAction action, LitChanged litChanged = nullptr) noexcept
      : button_(button), action_(action), litChanged_(litChanged) {}
  ~TransportStateFollower() { callback_.Close(); }
  TransportStateFollower(const TransportStateFollower&) = delete;
  TransportStateFollower& operator=(const TransportStateFollower&) = delete;

  void Follow(bool shown);
  // Lit, enabled and the listened-to object's signals, anew.
  void Refresh();

 private:
  static void RefreshThunk(void* self) { static_cast<TransportStateFollower*>(self)->Refresh(); }
  void Connect(EditorView* editor);

  ButtonControl& button_;
  TransportAction action_;
  LitChanged litChanged_;
  SignalCallback callback_{this, &TransportStateFollower::RefreshThunk};
};

// Stop, Play, Loop, Record, Metronome and the punch buttons.
class TransportButton final : public ButtonControl {
 public:
  explicit TransportButton(TransportAction action);

  void OnShown(bool shown) override;
  void OnResized() override;
  bool HandleEvent(WidgetEvent& event) override;
  TransportAction Action() const noexcept { return action_; }

 private:
  TransportAction action_;
  AppearanceFollower images_{*this};
  TransportStateFollower state_{*this, action_};
};

// Power: lit while the editor's object is the engine's play target (in red,
// with a hint, when no interface is set up to hear it); while it is not,
// its face pulses darker and lighter every three seconds.
class PowerButton final : public ToolButton {
 public:
  static constexpr std::int32_t kElementId = 65759;
  static constexpr std::uint32_t kPulsePeriodMs = ToolButtonHint::kPulsePeriodMs;
  static constexpr int kPulseSteps = 32;

  PowerButton();
  ~PowerButton() override;

  void OnShown(bool shown) override;
  bool HandleEvent(WidgetEvent& event) override;
  // The pulse's step (0..31) after elapsedMs: up over the first half of the
  // period, down over the second.
  static int PulseStep(std::uint32_t elapsedMs) noexcept;
  bool IsPulsing() const noexcept { return pulsing_; }
  bool IsWarning() const noexcept { return warning_; }
  void OnPulseTick();

 private:
  static void PulseThunk(void* self) { static_cast<PowerButton*>(self)->OnPulseTick(); }
  static void OnLitChanged(ButtonControl& button, bool lit);
  void SetPulsing(bool pulsing);
  void SetWarning(bool warning);

  AppearanceFollower images_{*this};
  TransportStateFollower state_{*this, TransportAction::kPower, &PowerButton::OnLitChanged};
  SignalCallback pulseCallback_{this, &PowerButton::PulseThunk};
  bool pulsing_ = false;
  bool warning_ = false;
  std::uint32_t pulseStart_ = 0;
};
