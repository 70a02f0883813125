#pragma once
// What the exit waits for, checked at most every 500 ms: first that the
// ReWire system may close, then that the instance loader has stopped. The
// plug-ins are looked at only once ReWire is closed.

#include <cstdint>
#include <functional>
#include <string>

struct ExitWaitState {
  // Null: there is no instance library, so ReWire counts as closed.
  std::function<bool()> reWireMayClose;
  std::function<bool()> loaderBusy;
  // A wrapping millisecond clock.
  std::function<std::uint32_t()> now;
};

// Whether the exit has anything to wait for now.
bool ExitMustWait(const ExitWaitState& state);

struct ExitWaitLines {
  std::wstring first;
  std::wstring second;
};
ExitWaitLines ExitWaitTexts(bool reWireClosed, bool pluginsClosed);

class ExitWaitCheck {
 public:
  static constexpr std::int32_t kCheckIntervalMs = 500;

  explicit ExitWaitCheck(ExitWaitState state) : state_(std::move(state)) {}

  // The first look, which also starts the interval.
  void Start();
  enum class Look { kTooSoon, kSame, kChanged };
  // A heartbeat: a look unless the last one is 500 ms or less ago.
  Look Tick();

  bool ReWireClosed() const { return reWireClosed_; }
  bool PluginsClosed() const { return pluginsClosed_; }
  bool Done() const { return reWireClosed_ && pluginsClosed_; }
  ExitWaitLines Texts() const { return ExitWaitTexts(reWireClosed_, pluginsClosed_); }

 private:
  bool TestReWire() const { return !state_.reWireMayClose || state_.reWireMayClose(); }
  bool TestPlugins() const { return !state_.loaderBusy || !state_.loaderBusy(); }

  ExitWaitState state_;
  std::uint32_t lastCheck_ = 0;
  bool reWireClosed_ = false;
  bool pluginsClosed_ = false;
};
