/*
 * Copies the interfaces and channel offset from the settings and gives the optional hooks empty
 * bodies, so derived surfaces override only what they need.
 */
#include "devices/surfaces/control_surface.h"

ControlSurface::ControlSurface(const SurfaceSettings& settings)
    : input_(settings.inputInterface), output_(settings.outputInterface), channelOffset_(settings.channelOffset) {}

ControlSurface::~ControlSurface() = default;

void ControlSurface::AssignChannelNumbers(LockToken&) {}

void ControlSurface::OnOutputClosing(SurfaceMidiOutput&) {}
