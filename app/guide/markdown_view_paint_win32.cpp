// Painting of the guide's page: text in the theme's text colour, rules
// blended in it, bullets as small squares (filled at the top level, framed
// deeper) and numbers as "n." labels left of the items.
#include <fmt/xchar.h>

#include <cmath>

#include "app/guide/guide_look.h"
#include "app/guide/markdown_view.h"
#include "gui/painter/painter.h"

namespace {

constexpr ColorValue kGuideTextColor = ThemeColorRef(ThemePalette::kText);
constexpr std::uint8_t kRuleAlpha = 64;

void PaintBullet(Painter& painter, const MarkdownElement& item, std::int32_t lineHeight, std::int32_t gap2,
                 const Rect& clip) {
  const std::int32_t side = static_cast<std::int32_t>(std::lround(0.25 * lineHeight));
  const Rect square{item.x - gap2, item.y + static_cast<std::int32_t>(std::lround((lineHeight - side) * 0.5)), side,
                    side};
  if (item.level == 1)
    painter.FillSolidRect(square, kGuideTextColor, clip);
  else
    painter.DrawFrame(square, kGuideTextColor, clip);
  painter.SetColor(kGuideTextColor);
}

}  // namespace

void MarkdownView::Paint(Painter& painter, const Rect& clip) {
  const AppMetrics& metrics = look_.Metrics();
  painter.SetColor(kGuideTextColor);
  const Font* selected = nullptr;
  bool anySelected = false;
  for (const MarkdownElement& element : elements_) {
    if (element.y >= clip.Bottom()) break;
    if (element.y + element.height <= clip.y) continue;
    const Rect rect{element.x, element.y, element.width, element.height};
    if (element.kind == MarkdownKind::kRule) {
      painter.FillRectClipped(rect, kGuideTextColor, kRuleAlpha, clip);
      continue;
    }
    const MarkdownFont font = FontOf(element);
    const Font* wanted = look_.FontFor(font);
    if (!anySelected || wanted != selected) {
      painter.SelectFont(wanted);
      selected = wanted;
      anySelected = true;
    }
    painter.DrawWrappedText(rect, clip, element.text.data(), element.text.size());
    if (element.kind == MarkdownKind::kBullet) {
      PaintBullet(painter, element, look_.LineHeight(font), metrics.Gap2, clip);
    } else if (element.kind == MarkdownKind::kNumbered) {
      const std::wstring label = fmt::format(L"{}.", element.number + 1);
      painter.DrawWrappedText({element.x - metrics.Gap3, element.y, element.width, element.height}, clip, label.data(),
                              label.size());
    }
  }
}
