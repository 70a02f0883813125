#pragma once
// The face of a track's collapse button, as the Tracks pane's group
// brackets and the mixer's strip headers show it: folded or hidden members
// point aside, shown ones down.

class ButtonControl;
class Track;

// Gives the button the face for the track's members; repaints it when the
// face changed.
void ShowCollapseButtonFace(ButtonControl& button, const Track& track);
