#pragma once
// Registers the Curve kind's pane with the editor view's factory. The
// program calls it once at start-up.

void RegisterCurveRegion();
