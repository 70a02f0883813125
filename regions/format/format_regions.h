#pragma once
// Registers the Format kind's pane and its properties dialog with the
// editor view's factories. The program calls it once at start-up.
void RegisterFormatRegion();
void RegisterFormatRegionDialog();
