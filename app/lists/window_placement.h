#pragma once
// Opening a top-level window of a type: the type's first window that is
// neither shown nor waiting for a screen switch is shown again; otherwise
// the type makes a new one, which is moved clear of the windows already
// shown (down and right by 20 pixels) before it is shown. Windows tree.

class WindowBase;
class WindowClassRecord;

// The shown window, or null when the type makes none.
WindowBase* OpenWindowPlaced(WindowClassRecord& type);
