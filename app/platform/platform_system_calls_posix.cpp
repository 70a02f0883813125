#include "app/platform/platform_system_calls.h"

namespace {

constexpr PlatformSystemCalls kNoCalls = {
    [] {},
    [] { return false; },
    [] {},
    [] { return MmSchedulerEntryPoints{}; },
    [] { return MultimediaTimerCaps{}; },
    [](std::uint32_t) {},
    [](std::uint32_t) {},
    [] {},
};

}  // namespace

const PlatformSystemCalls& SystemPlatformCalls() { return kNoCalls; }
