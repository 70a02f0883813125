/*
 * Fills the context menu from a state snapshot, without access to the picker itself. The chosen id
 * goes back to the picker's RunMenuCommand.
 */
#include "pages/inspector/color_picker_menu.h"

#include "gui/windows/menu_builder.h"
#include "pages/inspector/color_picker_targets.h"

void BuildColorPickerMenu(MenuBuilder& menu, const ColorPickerMenuState& state) {
  menu.AddItem(kEnableTrackColorCommand);
  menu.CheckItem(kEnableTrackColorCommand, state.trackColorEnabled);
  menu.AddSeparator();
  menu.AddItem(kCopyColorCommand);
  menu.EnableItem(kCopyColorCommand, state.hasColor);
  menu.AddItem(kPasteColorCommand);
  menu.EnableItem(kPasteColorCommand, state.canPaste);
  menu.AddSeparator();
  menu.AddItem(kAdjustColorCaption);
  // Disabled for good: it serves as a heading for the targets below.
  menu.EnableItem(kAdjustColorCaption, false);
  // Target ids double as command ids, so the range must stay contiguous.
  for (int target = kFirstColorTarget; target <= kLastColorTarget; ++target) {
    menu.AddItem(target);
    if (target == state.target) menu.CheckItem(target, true);
  }
}
