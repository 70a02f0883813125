#pragma once
// Registers the navigator's pane with the region factory; rowHeight gives
// the application's row height, below which the pane does not shrink.

#include <functional>

void RegisterNavigatorRegion(std::function<int()> rowHeight);
