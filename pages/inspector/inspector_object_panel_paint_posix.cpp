// The host tree draws nothing and shows no menus.
#include "pages/inspector/inspector_object_panel.h"

void InspectorObjectPanel::PaintOverButton(Painter& /*painter*/, DropDownButton& /*button*/, const Rect& /*clip*/) {}
void InspectorObjectPanel::Paint(Painter& /*painter*/, const Rect& /*clip*/) {}
void InspectorObjectPanel::ShowPanelMenu() {}
