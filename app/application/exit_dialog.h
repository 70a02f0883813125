#pragma once
// The dialog shown while closing waits for the hosted devices: it looks
// about every 500 ms (on the application's heartbeat) whether the ReWire
// devices may close and the instance loader is idle, and ends itself once
// both have settled.

#include <cstdint>
#include <functional>
#include <string>

#include "core/signals/signal.h"
#include "gui/windows/message_dialog.h"

// What the wait depends on, asked at every check.
struct ExitWaitState {
  std::function<bool()> reWireMayClose;
  std::function<bool()> loaderBusy;
};

// The text for the current state; empty once nothing is waited for.
std::wstring ExitWaitText(bool reWireMayClose, bool loaderBusy);

class ExitDialog : public MessageDialog {
 public:
  static constexpr std::uint32_t kCheckIntervalMs = 500;

  ExitDialog(ExitWaitState state, Signal* tick);
  ~ExitDialog() override;

  // Whether there is anything to wait for now.
  bool MustWait() const;

 private:
  static void OnTickThunk(void* self) { static_cast<ExitDialog*>(self)->OnTick(); }
  void OnTick();

  ExitWaitState state_;
  std::uint32_t lastCheck_ = 0;
  SignalCallback tick_{this, &OnTickThunk};
};
