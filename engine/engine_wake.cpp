/*
 * Forwards to an auto-reset event kept in Impl, so engine_wake.h needs no platform event header.
 */
#include "engine/engine_wake.h"

#include "core/platform/event.h"

struct EngineWake::Impl {
  Event event{Event::ResetMode::Auto};
};

EngineWake::EngineWake() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr needs Impl complete to delete it.
EngineWake::~EngineWake() = default;

void EngineWake::Set() noexcept { impl_->event.Set(); }
bool EngineWake::Wait(std::uint32_t timeoutMs) noexcept { return impl_->event.Wait(timeoutMs); }
