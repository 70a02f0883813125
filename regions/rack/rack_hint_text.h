#pragma once
// The text of a rack readout's value bubble: "Gain:  +3.50", "Pan:  L05",
// "Pan:  C", and for a send the name of the bus it goes to ("Send" for a
// bus without a name), "Off" at silence.

#include <string>

#include "gui/knobs/readout_kinds.h"

std::wstring ReadoutHintText(ReadoutKind kind, int value, const std::wstring& busName);
