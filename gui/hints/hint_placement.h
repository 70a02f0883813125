#pragma once
// Places a bubble over the whole window's widget tree, so that no scroll
// pane or panel around its owner clips it.

#include <cstdint>

#include "gui/geometry/rect.h"

class HintBubble;
class Widget;

// The anchor is in the owner's coordinates; false (and the bubble
// detached) when the bubble is empty.
bool PlaceHintOverRoot(HintBubble& bubble, const Widget& owner, const Rect& anchor, std::int32_t side);
