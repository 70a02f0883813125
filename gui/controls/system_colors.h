#pragma once
// The system's colours in the theme palette (Windows tree only).

// Fills entries 16 to 23 from the system colours: button face, window,
// button face, window text, highlight, highlight text, the highlight blended
// half-way into the button face, highlight text.
void ReadSystemColors();
