#pragma once
// Whether two plug-in states hold the same sound: ids, flags, counts and
// sizes, then the program names, the values and the chunk, byte for byte.

class PluginState;

bool SamePluginState(const PluginState& a, const PluginState& b);
