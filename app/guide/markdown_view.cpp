#include "app/guide/markdown_view.h"

#include "app/guide/guide_look.h"

void MarkdownView::SetText(std::wstring_view text) {
  elements_ = ParseMarkdownLines(text);
  InvalidateAll();
}

void MarkdownView::Layout(std::int32_t column, std::int32_t available) {
  const AppMetrics& metrics = look_.Metrics();
  const MarkdownLayoutMetrics spacing{metrics.Gap2, metrics.Gap4, look_.LineHeight(MarkdownFont::kBody),
                                      look_.LineHeight(MarkdownFont::kHeading)};
  const PixelSize size =
      LayoutMarkdown(elements_, column, available, spacing, [this](MarkdownFont font, std::wstring_view text, std::int32_t width) {
        return look_.MeasureWrapped(font, text, width);
      });
  const Rect& rect = RectRef();
  if (size.width != rect.width || size.height != rect.height) SetRect({rect.x, rect.y, size.width, size.height});
}
