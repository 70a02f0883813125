/*
 * Returns an empty byte vector whatever id is asked for.
 */
#include "gui/bitmap/program_resource.h"

std::vector<std::uint8_t> LoadProgramResourceBytes(std::uint32_t) { return {}; }
