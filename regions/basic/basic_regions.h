#pragma once
// Registers the Space and Scrollbar kinds with the editor view's
// factories: their panes and (windows tree) their property dialogs. The
// program calls it once at start-up.

void RegisterBasicRegions();
// The dialogs' part of it (nothing in the host tree).
void RegisterBasicRegionDialogs();
