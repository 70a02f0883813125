/*
 * Puts editor text on a painter; a width of zero or less or an empty text returns before the
 * painter's colour changes, and a missing normal font gives the default one.
 */
#include "fxeditors/editor_text.h"

#include "core/system/font.h"
#include "fxeditors/effect_editor_services.h"
#include "gui/painter/painter.h"

void DrawEditorText(Painter& painter, const Rect& area, const Rect& clip, std::uint32_t flags, const std::wstring& text,
                    ColorValue color) {
  if (area.width <= 0 || text.empty()) return;
  painter.SetColor(color);
  painter.DrawText(area, clip, flags, text.data(), text.size());
}

void SelectEditorFont(Painter& painter) {
  const Font* font = TheEffectEditorServices().normalFont;
  painter.SelectFont(font != nullptr ? font : DefaultFont());
}
