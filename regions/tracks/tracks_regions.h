#pragma once
// Registers the Tracks kind's pane with the editor view's region factory.
// The program calls it once at start-up.

void RegisterTracksRegion();
// Its properties dialog (windows tree; nothing in the host tree).
void RegisterTracksRegionDialog();
