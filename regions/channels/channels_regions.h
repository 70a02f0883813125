#pragma once
// Registers the Channels kind's pane with the editor view's factory. The
// program calls it once at start-up.

void RegisterChannelsRegion();
