// The rack's selector popups on the system's popup menus.
#include "gui/views/menu_button.h"
#include "gui/views/object_selector_menu.h"
#include "gui/windows/popup_menu.h"
#include "gui/windows/window_base.h"

// Hands RunRackSelector an empty menu and a callback that shows it and returns the resulting
// number. Both the menu and the arguments are captured by reference, so the callback must not be
// kept beyond this call.
int ObjectSelectorMenu::ShowRackSelector(RackSelector selector, ButtonControl* source, const Rect& anchor,
                                         const RackSelectorContext& context, bool replace) {
  PopupMenu menu;
  return RunRackSelector(selector, menu, context, replace, [&] {
    // A source button takes precedence: the menu opens through it and anchor goes unused.
    if (source != nullptr) return MenuButton::ShowMenu(*source, menu);
    // Without a button the context's window places the menu beside anchor. With neither button nor
    // window nothing is shown and the result is 0.
    return context.window != nullptr ? context.window->TrackPopupMenuBeside(menu, anchor) : 0;
  });
}

int ObjectSelectorMenu::ShowInputSelector(ButtonControl* source, const Rect& anchor,
                                          const RackSelectorContext& context) {
  return ShowRackSelector(RackSelector::Input, source, anchor, context, false);
}

int ObjectSelectorMenu::ShowDeviceSelector(ButtonControl* source, const Rect& anchor,
                                           const RackSelectorContext& context) {
  return ShowRackSelector(RackSelector::Device, source, anchor, context, false);
}

// Passes the caller's replace on to RunRackSelector, where the other three selectors always give
// false.
int ObjectSelectorMenu::ShowParameterSelector(ButtonControl* source, const Rect& anchor,
                                              const RackSelectorContext& context, bool replace) {
  return ShowRackSelector(RackSelector::Parameter, source, anchor, context, replace);
}

int ObjectSelectorMenu::ShowNewEffectSelector(ButtonControl* source, const Rect& anchor,
                                              const RackSelectorContext& context) {
  return ShowRackSelector(RackSelector::NewEffect, source, anchor, context, false);
}
