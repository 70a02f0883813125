// The host tree has no painter that draws: a slider there draws nothing.
#include "gui/knobs/slider_image.h"

void SliderImage::Draw(Painter&, std::int32_t, ColorValue, bool, const Rect&, const ColorSetup&) {}
