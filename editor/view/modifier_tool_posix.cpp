#include "editor/view/modifier_tool.h"

// No keyboard state to read outside the windows tree.
void UpdateModifierTool() { UpdateModifierTool(0u); }
