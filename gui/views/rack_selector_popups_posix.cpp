// The rack's selector popups need the system's popup menus: the host tree
// shows none.
#include "gui/views/object_selector_menu.h"

// Returns 0 whatever it is given and opens nothing. The four selectors below all end here, so each
// of them returns 0 as well.
int ObjectSelectorMenu::ShowRackSelector(RackSelector /*selector*/, ButtonControl* /*source*/, const Rect& /*anchor*/,
                                         const RackSelectorContext& /*context*/, bool /*replace*/) {
  return 0;
}

// Goes through the shared entry point with replace fixed at false, so the platform difference
// stays in ShowRackSelector alone.
int ObjectSelectorMenu::ShowInputSelector(ButtonControl* source, const Rect& anchor,
                                          const RackSelectorContext& context) {
  return ShowRackSelector(RackSelector::Input, source, anchor, context, false);
}

int ObjectSelectorMenu::ShowDeviceSelector(ButtonControl* source, const Rect& anchor,
                                           const RackSelectorContext& context) {
  return ShowRackSelector(RackSelector::Device, source, anchor, context, false);
}

// The one selector that takes replace from its caller; the input, device and new effect selectors
// always pass false.
int ObjectSelectorMenu::ShowParameterSelector(ButtonControl* source, const Rect& anchor,
                                              const RackSelectorContext& context, bool replace) {
  return ShowRackSelector(RackSelector::Parameter, source, anchor, context, replace);
}

int ObjectSelectorMenu::ShowNewEffectSelector(ButtonControl* source, const Rect& anchor,
                                              const RackSelectorContext& context) {
  return ShowRackSelector(RackSelector::NewEffect, source, anchor, context, false);
}
