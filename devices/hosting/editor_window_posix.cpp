#include "devices/hosting/editor_window.h"
#include "devices/hosting/vst_host.h"

// No editor windows outside Windows.
bool ResizeEditorParent(void*, std::int32_t, std::int32_t) { return false; }
bool EditorWindowShown(void*) { return false; }
void DestroyLeftoverEditorChild(void*) {}
