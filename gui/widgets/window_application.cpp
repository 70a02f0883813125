#include "gui/widgets/window_application.h"

#include "core/platform/clock.h"

namespace {

WindowApplication standIn;
WindowApplication* current = nullptr;

}  // namespace

std::uint32_t WindowApplication::NowMs() { return MillisecondTime(); }

WindowApplication& CurrentWindowApplication() noexcept { return current != nullptr ? *current : standIn; }
void SetCurrentWindowApplication(WindowApplication* application) noexcept { current = application; }
