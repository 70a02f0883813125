#pragma once
// The track inspector of a project window's Inspector page and of the
// floating inspector windows: the focus track of the linked editor with its
// colour, rack and assignments. It keeps its keys in the page's section.

#include "gui/widgets/widget.h"

class TrackInspector : public Widget {};
