#pragma once
// The native side of a plug-in editor's host window.

// Whether the window is shown.
bool EditorWindowShown(void* window);
// Destroys a child window that a closed editor left at the window's client
// point (0, 0).
void DestroyLeftoverEditorChild(void* window);
