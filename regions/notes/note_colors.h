#pragma once
// The colour maths of the Notes pane: a note's fill from its velocity, its
// darker edge from its width, and the separator lines between lanes.

#include "gui/controls/color_arithmetic.h"

struct ColorSetup;

// The fill of a note: with a colour to blend (the track's or the
// selection's) the timeline fill toward it by velocity, else the
// parameter gradient's entry for the velocity.
ColorValue NoteFillColor(const ColorSetup& colors, int velocity, bool blend, ColorValue toward);
// Each channel less by 160/255 for bars 4 pixels wide or wider, 120 for 3,
// 80 for narrower ones.
ColorValue NoteEdgeColor(ColorValue fill, int width);
// The separator above a lane: stronger above each B (an octave's top)
// when the octave lines are highlighted.
ColorValue LaneLineColor(const ColorSetup& colors, ColorValue lane, int note, bool octaveLines);
// Whether a plain lane is shaded inside a stretch of one scale (a 12-bit
// set of semitones, bit k for semitone k): notes outside the scale are; a
// set of none or all shades the black keys when they are highlighted.
bool ScaleShadesLane(int scaleMask, int note, bool highlightBlackKeys) noexcept;
