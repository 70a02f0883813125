#pragma once
// How window input finds its way into a widget tree: the hit test that
// keeps the hover chain (entered and left widgets told in order), the
// deepest widget of the focus chain, and keys offered along that chain.

#include "gui/geometry/rect.h"

class Widget;

// The widget under a point of the client area (the captured widget while
// one holds the capture), updating the hover chain below root; null when
// the root is absent, hidden or missed.
Widget* WidgetAt(Widget* root, Point clientPoint);

// The deepest focused widget down the focus chain from root (root itself
// when none below it is focused); null without root.
Widget* DeepestFocused(Widget* root);

// Offers a key to the deepest focused widget and then to its parents until
// one takes it.
bool OfferKeyToFocusChain(Widget* root, int virtualKey, int keyFlags);
