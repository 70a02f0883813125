#pragma once
// Registers the Event List kind's pane with the editor view's region
// factory. The program calls it once at start-up.

void RegisterEventListRegion();
