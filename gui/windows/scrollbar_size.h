#pragma once
// The program's scroll-bar size: 0 (the start value) follows the system
// metrics; a set size lies within 12..64 pixels.

// The current size, 0 while the system metrics decide.
int ScrollbarSize() noexcept;
// Clamps to 12..64; a change is stored and every window's widgets get the
// metrics-changed event.
void SetScrollbarSize(int pixels);
