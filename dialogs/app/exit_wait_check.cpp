/*
 * Asks callbacks whether closing must wait, and keeps the answers. The loader is asked again when
 * ReWire closes, as the answer from Start may be old.
 */
#include "dialogs/app/exit_wait_check.h"

bool ExitMustWait(const ExitWaitState& state) {
  const bool reWireClosed = !state.reWireMayClose || state.reWireMayClose();
  return !reWireClosed || (state.loaderBusy && state.loaderBusy());
}

ExitWaitLines ExitWaitTexts(bool reWireClosed, bool pluginsClosed) {
  if (!reWireClosed) return {L"Waiting for the ReWire system to close.", L"Please close all ReWire device windows."};
  return {pluginsClosed ? L"" : L"Waiting for plugins to close.", L""};
}

void ExitWaitCheck::Start() {
  reWireClosed_ = TestReWire();
  pluginsClosed_ = TestPlugins();
  lastCheck_ = state_.now();
}

ExitWaitCheck::Look ExitWaitCheck::Tick() {
  const std::uint32_t now = state_.now();
  // The unsigned difference survives a clock wrap: from 0xFFFFFF00 to 0x00000100 is 512 ms, so a
  // look is due. Exactly 500 is too soon.
  if (static_cast<std::int32_t>(now - lastCheck_) <= kCheckIntervalMs) return Look::kTooSoon;
  lastCheck_ = now;
  if (!reWireClosed_) {
    reWireClosed_ = TestReWire();
    if (!reWireClosed_) return Look::kSame;
    pluginsClosed_ = TestPlugins();
    return Look::kChanged;
  }
  if (pluginsClosed_) return Look::kSame;
  pluginsClosed_ = TestPlugins();
  return pluginsClosed_ ? Look::kChanged : Look::kSame;
}
