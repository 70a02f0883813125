#pragma once
// Registers the Toolbar kind's pane with the editor view's factory. The
// program calls it once at start-up.

void RegisterToolbarRegion();
// Its properties dialog with the dialog factory (called by the above).
void RegisterToolbarRegionDialog();
