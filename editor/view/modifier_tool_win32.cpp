/*
 * Reads the modifier keys held now and passes them on as flags.
 */
#include "editor/view/modifier_tool.h"
#include "gui/windows/keyboard_modifiers.h"

void UpdateModifierTool() { UpdateModifierTool(KeyboardModifiers()); }
