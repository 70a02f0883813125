/*
 * Keeps the one modifier tool shared by all editors and the signal that announces its changes. The
 * signal exists only between the first acquire and the last release, while the tool is stored
 * regardless. The globals have no lock, so calls must stay on one thread.
 */
#include "editor/view/modifier_tool.h"

#include <memory>

#include "core/signals/signal.h"

namespace {

int modifierTool = 0;
int signalUsers = 0;
std::unique_ptr<Signal> modifierSignal;

}  // namespace

int ModifierToolForFlags(std::uint32_t modifierFlags) noexcept {
  switch (modifierFlags & 7u) {
    case 7: return 9;  // Ctrl+Alt+Shift
    case 6: return 7;  // Ctrl+Alt
    case 3: return 8;  // Ctrl+Shift
    case 5: return 6;  // Alt+Shift
    default: return 0;
  }
}

void UpdateModifierTool(std::uint32_t modifierFlags) {
  const int tool = ModifierToolForFlags(modifierFlags);
  // Repeated key messages with the same modifiers emit nothing.
  if (tool == modifierTool) return;
  modifierTool = tool;
  if (modifierSignal) modifierSignal->Emit();
}

int CurrentModifierTool() noexcept { return modifierTool; }

Signal* ModifierToolSignal() noexcept { return modifierSignal.get(); }

void AcquireModifierToolSignal() {
  if (signalUsers++ == 0) modifierSignal = std::make_unique<Signal>();
}

void ReleaseModifierToolSignal() noexcept {
  // The count never drops below zero, so a surplus release cannot upset later acquires.
  if (signalUsers > 0 && --signalUsers == 0) modifierSignal.reset();
}
