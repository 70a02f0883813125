// Painting the generic editor and its rows.
#include "core/project_lock.h"
#include "core/system/font.h"
#include "devices/hosting/hosted_device.h"
#include "editor/view/timeline_services.h"
#include "fxeditors/editor_text.h"
#include "fxeditors/effect_editor_services.h"
#include "fxeditors/generic_effect_editor.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "model/devices/parameter.h"

namespace {

constexpr wchar_t kEmptyRackText[] = L"Click to add all parameters.";

// Either font of the services may be null, in which case the default font is selected, so text can
// be drawn before those fonts are set.
void SelectFontOf(Painter& painter, bool small) {
  const EffectEditorServices& services = TheEffectEditorServices();
  const Font* font = small ? services.smallFont : services.normalFont;
  painter.SelectFont(font != nullptr ? font : DefaultFont());
}

}  // namespace

void GenericEffectEditor::Paint(Painter& painter, const Rect& clip) {
  const ColorValue background = ResolveThemeColor(backgroundColor);
  const std::int32_t w = RectRef().width;
  const std::int32_t h = RectRef().height;
  if (!rows_.empty()) {
    const Rect& first = rows_.front()->RectRef();
    const Rect& last = rows_.back()->RectRef();
    // The box reaches one pixel beyond the rows on each side, and its darker colour shows through
    // the one-pixel gaps that LayoutRows leaves, which draws the separators. With two rows of
    // height 20 at y 1 and 22, the box runs from y 0 for 43 pixels.
    const Rect box{first.x - 1, first.y - 1, std::max(first.width, last.width) + 2, last.Bottom() - first.y + 2};
    painter.FillSolidRect(box, DarkenColor(background, 64), clip);
    if (Mode() == EffectEditorMode::PluginWindow)
      painter.FillSolidRect({0, box.Bottom(), w, h - box.Bottom()}, background, clip);
    return;
  }
  if (Mode() == EffectEditorMode::PluginWindow) {
    painter.FillSolidRect({0, 0, w, h}, background, clip);
    return;
  }
  // An empty mixer rack paints nothing; only the rack offers the click that the text describes.
  if (Mode() != EffectEditorMode::Rack) return;
  const Rect frame = EmptyFrame();
  painter.DrawFrame(frame, DarkenColor(background, 64), clip);
  SelectFontOf(painter, false);
  DrawEditorText(painter, {frame.x + 1, frame.y + 1, frame.width - 2, frame.height - 2}, clip,
                 kTextCenterHorizontally | kTextCenterVertically, kEmptyRackText,
                 BlendColors(background, ResolveThemeColor(textColor), 128));
}

void GenericParameterRow::Paint(Painter& painter, const Rect& clip) {
  // Held for the whole paint, because the object, its parameter and the plug-in's value are all
  // read from here to the last line.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  const DatabaseObject* object = Object();
  if (object == nullptr) return;
  const EffectEditorServices& services = TheEffectEditorServices();
  const std::int32_t rowHeight = services.RowHeight();
  const std::int32_t margin = compact ? 2 : services.Spacing();
  // A compact row stacks two lines of three quarters height: a row height of 20 gives lines of 15
  // in a row 30 high.
  const std::int32_t line = compact ? rowHeight - rowHeight / 4 : rowHeight;
  const std::int32_t w = RectRef().width;
  const std::int32_t h = RectRef().height;
  const ColorValue ownerBackground = ResolveThemeColor(editor_.backgroundColor);
  const ColorValue ownerText = ResolveThemeColor(editor_.textColor);
  SelectFontOf(painter, compact);
  Rect text{margin, 0, w - margin, line};
  const Parameter* parameter = ShownParameter();
  // Folder headers end here with just a dimmed name, as does an object that is a parameter but not
  // a plug-in one.
  if (parameter == nullptr) {
    painter.FillSolidRect({0, 0, w, h}, ownerBackground, clip);
    DrawEditorText(painter, text, clip, kTextCenterVertically, object->GetName(),
                   BlendColors(ownerBackground, ownerText, 128));
    return;
  }
  const ColorValue background = dragging_ ? ResolveThemeColor(0x5000000) : DarkenColor(ownerBackground, 32);
  const ColorValue color = dragging_ ? ResolveThemeColor(0x6000000) : ownerText;
  painter.FillSolidRect({0, 0, w, h}, background, clip);
  // A normal row has name and value on one line, so both give up the dial's width. A compact row's
  // name keeps the full upper line, and only the value line below is shortened.
  if (!compact) text.width -= line + 2 * margin;
  DrawEditorText(painter, text, clip, kTextCenterVertically, parameter->GetName(), color);
  HostedDevice* instance = Instance();
  if (instance == nullptr) return;
  const std::int32_t index = parameter->GetPluginParameterIndex();
  if (compact) {
    text.y += h - line;
    text.width -= line + 2 * margin;
  }
  DrawEditorText(painter, text, clip, kTextAlignRight | kTextCenterVertically, ParameterValueText(*instance, index),
                 color);
  // The dial's place and range are set again on each paint, so it follows changes to the row's
  // size, the parameter's steps or the plug-in's value without separate updates.
  PlaceDial();
  dial_.color = DarkenColor(background, 64);
  const std::int32_t value = SetDialRange(*parameter, instance->GetParameter(index));
  dial_.DrawFrame(painter, value, clip, TimelineColors());
}
