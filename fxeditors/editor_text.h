#pragma once
// Text helpers the built-in editors paint with.

#include <cstdint>
#include <string>

#include "gui/controls/color_arithmetic.h"
#include "gui/geometry/rect.h"

class HostedDevice;
class Painter;

// The plug-in's value text of a parameter, with its unit after a blank when
// the unit (trimmed) is not empty.
std::wstring ParameterValueText(HostedDevice& instance, std::int32_t parameter);
void DrawEditorText(Painter& painter, const Rect& area, const Rect& clip, std::uint32_t flags, const std::wstring& text,
                    ColorValue color);
// Selects the editors' normal font.
void SelectEditorFont(Painter& painter);
