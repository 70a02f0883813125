#pragma once
// Registers the navigator's pane with the region factory; rowHeight gives
// the application's row height, below which the pane does not shrink.

#include <functional>

class EditorView;

void RegisterNavigatorRegion(std::function<int()> rowHeight);

// Recalls zoom snapshot 1..9 of the arrangement the view edits through
// its first navigator, as a click on the snapshot's button does (a second
// recall returns to the view before); false without a navigator, without
// the snapshot, or when nothing changed.
bool RecallNavigatorSnapshot(EditorView& view, int snapshot);
