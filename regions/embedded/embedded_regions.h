#pragma once
// Registers the Embedded Editor pane with the editor view's factory. The
// program calls it once at start-up; `animations` says whether minimising
// the pane animates (none: always).

#include <functional>

void RegisterEmbeddedEditorRegion(std::function<bool()> animations);
