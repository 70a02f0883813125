#pragma once
// The editors' modifier tool: while Alt+Shift, Ctrl+Alt, Ctrl+Shift or
// Ctrl+Alt+Shift are held, every editor works with the slide, zoom X, zoom
// Y or zoom X/Y tool instead of its own. The application updates it on
// activation and around every key message; its change is announced through
// one signal that the editor views listen to (it lives while a view does).

#include <cstdint>

class Signal;

// 9 Ctrl+Alt+Shift, 7 Ctrl+Alt, 8 Ctrl+Shift, 6 Alt+Shift, else 0; flags
// as the toolkit's (1 Shift, 2 Ctrl, 4 Alt).
int ModifierToolForFlags(std::uint32_t modifierFlags) noexcept;

// Stores the tool for the held keys and emits the signal when it changed.
void UpdateModifierTool(std::uint32_t modifierFlags);
// The same for the keys held at the moment (windows tree; none elsewhere).
void UpdateModifierTool();
int CurrentModifierTool() noexcept;

// The signal of the live editor views; null while there is none. Views
// take and give back their share.
Signal* ModifierToolSignal() noexcept;
void AcquireModifierToolSignal();
void ReleaseModifierToolSignal() noexcept;
