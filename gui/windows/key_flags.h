#pragma once
// The key flags of key calls (KeyFlags) made from a key message: the
// keystroke bits of the message's lParam high word and the Shift and Ctrl
// state of the moment.

int MakeKeyFlags(int virtualKey, unsigned keystrokeFlags, bool shiftDown, bool ctrlDown);
