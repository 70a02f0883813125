#pragma once
// Drops a button's cached face and icon images whenever the application's
// appearance changes while the button is shown (and once when it shows).

#include "core/signals/signal.h"

class ButtonControl;

class AppearanceFollower {
 public:
  explicit AppearanceFollower(ButtonControl& button) noexcept : button_(button) {}
  ~AppearanceFollower() { callback_.Close(); }
  AppearanceFollower(const AppearanceFollower&) = delete;
  AppearanceFollower& operator=(const AppearanceFollower&) = delete;

  void Follow(bool shown);

 private:
  static void Reload(void* self);

  ButtonControl& button_;
  SignalCallback callback_{this, &AppearanceFollower::Reload};
};
