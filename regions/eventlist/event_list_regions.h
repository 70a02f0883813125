#pragma once
// Registers the Event List kind's pane and its properties dialog with the
// editor view's factories. The program calls it once at start-up.

void RegisterEventListRegion();
void RegisterEventListRegionDialog();
