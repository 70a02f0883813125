// The host tree has no fonts and no painter that draws: readouts there
// measure their value text as empty and draw nothing.
#include "gui/knobs/parameter_readout.h"

std::int32_t MeasureReadoutValueWidth(const wchar_t*) { return 5; }

void ParameterReadout::Draw(Painter&, LockToken&, const Track&, ColorValue, ColorValue, ColorValue, const Rect&,
                            const ColorSetup&) {}

void ParameterReadout::DrawCompact(Painter&, LockToken&, const Track&, ColorValue, ColorValue, ColorValue, const Rect&,
                                   const ColorSetup&) {}
