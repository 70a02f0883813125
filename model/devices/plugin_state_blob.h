#pragma once
// A plug-in state in its stored form: the blob of program or bank values,
// or of the plug-in's own chunk, as the device layer serialises it. A track
// keeps its own state as this blob, the way presets keep theirs as their
// data: the object model and the project file carry the bytes unchanged,
// and only the device layer reads what is inside.

#include <cstdint>
#include <vector>

struct PluginStateBlob {
  std::vector<std::uint8_t> bytes;
};
