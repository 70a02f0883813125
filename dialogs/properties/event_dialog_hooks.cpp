/*
 * Holds the program's single hook table, created with empty hooks on first use.
 */
#include "dialogs/properties/event_dialog_hooks.h"

EventDialogHooks& TheEventDialogHooks() noexcept {
  static EventDialogHooks hooks;
  return hooks;
}
