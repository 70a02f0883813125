/*
 * Provides the one shared hook table, built on first call.
 */
#include "dialogs/properties/pane_dialog_hooks.h"

PaneDialogHooks& ThePaneDialogHooks() noexcept {
  static PaneDialogHooks hooks;
  return hooks;
}
