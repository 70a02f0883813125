#pragma once
// The painting shared by the pages' header rows: the panel colour over the
// row and, at each separator, a line one shade darker over the buttons'
// height with a line two shades darker over it, two pixels shorter at both
// ends.

#include <cstdint>
#include <initializer_list>

#include "gui/geometry/rect.h"

class Painter;

// face: a button face of the row, whose top and height the separators take.
void PaintPageHeaderRow(Painter& painter, const Rect& row, std::initializer_list<std::int32_t> separatorXs,
                        const Rect& face, const Rect& clip);
