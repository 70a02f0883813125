#pragma once
// Registers the Velocity kind's pane with the editor view's factory. The
// program calls it once at start-up.

void RegisterVelocityRegion();
