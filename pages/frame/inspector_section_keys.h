#pragma once
// F2 to F6 pick a section of the frame's track inspector (track, Device,
// Preset, Parameter, Input), opening the Inspector page first when it is
// closed; the same key again, with that section open and the inspector
// focused, closes the page.

class ProjectWindowFrame;

// True when the key was one of them.
bool HandleInspectorSectionKey(ProjectWindowFrame& frame, int key, int flags);
