#include "gui/widgets/window_application.h"

#include "core/platform/clock.h"
#include "core/signals/signal.h"
#include "core/signals/signal_queue.h"

namespace {

WindowApplication standIn;
WindowApplication* current = nullptr;

}  // namespace

void WindowApplication::OnWakeMessage() {
  if (Signal* tick = TickSignal()) tick->Post();
  SignalQueue::DeliverPending();
}

std::uint32_t WindowApplication::NowMs() { return MillisecondTime(); }

WindowApplication& CurrentWindowApplication() noexcept { return current != nullptr ? *current : standIn; }
void SetCurrentWindowApplication(WindowApplication* application) noexcept { current = application; }
