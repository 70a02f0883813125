// The host tree has no device contexts: the Format pane draws nothing and
// measures every text as 0 pixels wide.
#include "gui/painter/painter.h"
#include "regions/format/format_text_meter.h"

FormatRegion::TextMeter::TextMeter() = default;
FormatRegion::TextMeter::~TextMeter() = default;
int FormatRegion::TextMeter::Width(const wchar_t*, std::size_t) { return 0; }

void FormatRegion::Paint(Painter&, const Rect&) {}
void FormatRegion::PaintLabels(Painter&, const Rect&, bool, bool, int, int) {}
