// Painting the reverb editor and its room display.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/system/font.h"
#include "fxeditors/editor_text.h"
#include "fxeditors/effect_editor_services.h"
#include "fxeditors/reverb_editor.h"
#include "gui/controls/theme_palette.h"
#include "gui/images/image_registry.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"

namespace {

constexpr ColorValue kReverbBlack = 0x000000;
// The palette values go through ResolveThemeColor before use, while kReverbBlack is drawn as it
// is.
constexpr ColorValue kPaletteText = 0x4000000;
constexpr ColorValue kPaletteActive = 0x5000000;
constexpr std::uint8_t kMarkerAlpha = 160;
// A glossy face with darkened edges.
constexpr std::int32_t kHeaderKind = 8;

void SelectSmallFont(Painter& painter) {
  const Font* font = TheEffectEditorServices().smallFont;
  painter.SelectFont(font != nullptr ? font : DefaultFont());
}

// The bars over the groups span the knob column less its edges.
std::int32_t HeaderWidth() { return static_cast<std::int32_t>(TheEffectEditorServices().textScale * 160.0f) - 2; }

// Two decimals, a space and the unit: 447.2136 with "m" gives "447.21 m".
std::wstring Measure(double value, const wchar_t* unit) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%.2f %ls", value, unit);
  return text;
}

}  // namespace

// The plain fill comes first, so the title still has a ground when no image is at hand. The image
// is matched by size: bars of equal size share the held one, and a bar of another size replaces
// it.
void ReverbEditor::PaintHeader(Painter& painter, const Rect& clip, const Rect& bar, const wchar_t* title) {
  const ColorValue background = ResolveThemeColor(backgroundColor);
  painter.FillSolidRect(bar, background, clip);
  const PixelSize size{bar.width, bar.height};
  const GeneratedImage* held = headerImage_.Get();
  ImageRegistry* registry = CurrentImageRegistry();
  if (registry != nullptr && (held == nullptr || !(held->size == size)))
    headerImage_ = registry->GetGeneratedImage(size, kHeaderKind, background, 0);
  Rect inside;
  if (GeneratedImage* image = headerImage_.Get(); image != nullptr && IntersectRectangles(inside, clip, bar))
    image->Draw(painter, {bar.x, bar.y}, 1, inside);
  SelectEditorFont(painter);
  DrawEditorText(painter, {bar.x + 3, bar.y, bar.width - 3, bar.height}, clip, kTextCenterVertically, title,
                 ResolveThemeColor(kPaletteText));
}

// Takes the group's extent from its first and last knob alone, so the knobs must be placed before
// and the last one must reach the group's bottom. With the first knob at y 40 and a row height of
// 16, the title bar covers rows 23 to 38 and the dark ground starts at 39, one pixel outside the
// knobs.
void ReverbEditor::PaintGroup(Painter& painter, const Rect& clip, std::int32_t first, std::int32_t last,
                              const wchar_t* title) {
  const Rect& a = knobs_[std::size_t(first)].RectRef();
  const Rect& b = knobs_[std::size_t(last)].RectRef();
  const std::int32_t r = TheEffectEditorServices().RowHeight();
  if (layoutMode_ != 0) PaintHeader(painter, clip, {a.x, a.y - r - 1, HeaderWidth(), r}, title);
  const std::int32_t right = std::max(a.Right(), b.Right());
  painter.FillSolidRect({a.x - 1, a.y - 1, right - a.x + 2, b.Bottom() - a.y + 2},
                        DarkenColor(ResolveThemeColor(backgroundColor), 64), clip);
}

void ReverbEditor::Paint(Painter& painter, const Rect& clip) {
  const ColorValue background = ResolveThemeColor(backgroundColor);
  // Only in plug-in window mode does the editor fill its own ground; otherwise it paints just the
  // groups and the pad.
  if (Mode() == EffectEditorMode::PluginWindow)
    painter.FillSolidRect({0, 0, RectRef().width, RectRef().height}, background, clip);
  struct Group {
    std::int32_t first, last;
    std::uint32_t title;
  };
  // Both ends of a range are included, and the ranges join without gaps from 0 to 34.
  static constexpr Group kGroups[] = {{0, 3, text_id::ambrel_roomlabel},       {4, 10, text_id::ambrel_placementlabel},
                                      {11, 13, text_id::ambrel_diffusionlabel}, {14, 15, text_id::ambrel_dampingfilterlabel},
                                      {16, 18, text_id::ambrel_levelslabel},    {19, 34, text_id::ambrel_diffusiondelayslabel}};
  for (const Group& group : kGroups) {
    // PaintGroup reads the knobs' rectangles whatever their parent, so without this test detached
    // delays would still get a ground and a title.
    if (group.first == kFirstDelay && !DelaysShown()) continue;
    PaintGroup(painter, clip, group.first, group.last, GetText(group.title).c_str());
  }
  if (pad_.Parent() != this) return;
  const Rect pad = pad_.RectRef();
  const std::int32_t r = TheEffectEditorServices().RowHeight();
  if (layoutMode_ != 0) PaintHeader(painter, clip, {pad.x, pad.y - r - 1, pad.width, r}, GetText(text_id::ambrel_tuningpad).c_str());
  // While pressed, the pad takes the plain background colour instead of the darker one.
  painter.FillSolidRect(pad, padPressed_ ? background : DarkenColor(background, 32), clip);
  painter.DrawFrame({pad.x - 1, pad.y - 1, pad.width + 2, pad.height + 2}, DarkenColor(background, 64), clip);
}

// Draws from the members that OnResized and UpdateGeometry filled and asks the plug-in for
// nothing, so it takes no project lock. Later steps cover earlier ones: grounds, grid, direction
// line, frames, markers and, last, the shadow.
void ReverbRoomDisplay::Paint(Painter& painter, const Rect& clip) {
  const std::int32_t s = TheEffectEditorServices().Spacing();
  const ColorValue background = ResolveThemeColor(owner_.backgroundColor);
  const ColorValue text = ResolveThemeColor(kPaletteText);
  const std::int32_t W = RectRef().width;
  const std::int32_t H = RectRef().height;
  painter.FillSolidRect({0, 0, W, H}, background, clip);
  SelectSmallFont(painter);
  if (clip.x < column_.Right()) {
    const ColorValue line = DarkenColor(background, 64);
    painter.FillSolidRect({0, 0, column_.width, 1}, line, clip);
    painter.FillSolidRect({0, column_.height - 1, column_.width, 1}, line, clip);
    painter.FillSolidRect({0, 0, 1, column_.height}, line, clip);
    const std::int32_t lineHeight = painter.TextExtent(L"0", 1).height;
    const std::pair<std::uint32_t, std::wstring> rows[] = {
        {text_id::ambrel_widthlabel, Measure(room_.width, L"m")},
        {text_id::ambrel_lengthlabel, Measure(room_.length, L"m")},
        {text_id::ambrel_heightlabel, Measure(room_.height, L"m")},
        {text_id::ambrel_decaylabel, Measure(room_.decayTime, L"s")}};
    // Each row takes two lines and a gap: with a line height of 12 and a spacing of 4, the labels
    // start at 4, 32, 60 and 88.
    std::int32_t y = s;
    for (const auto& [label, value] : rows) {
      DrawEditorText(painter, {4, y, column_.width - 4, lineHeight}, clip, 0, GetText(label) + L":", text);
      DrawEditorText(painter, {4, y + lineHeight, column_.width - 4, lineHeight}, clip, 0, value, text);
      y += 2 * lineHeight + s;
    }
  }
  const Rect& plan = plan_.plan;
  if (!plan.IsEmpty()) {
    painter.FillSolidRect(plan, DarkenColor(background, 32), clip);
    painter.FillSolidRect(plan_.heightBar, DarkenColor(background, 32), clip);
    // The height limit matches LayOutRoomPlan, which chooses gridStep only for plans at least 11
    // pixels high.
    if (plan.width > 10 && plan.height > 10) {
      const ColorValue grid = DarkenColor(background, 48);
      const double step = plan_.gridStep;
      // Starting at the remainder of half the width puts a line through the middle of the room: 12
      // m with a step of 5 m gives lines at 1, 6 and 11 m.
      for (double X = std::fmod(room_.width / 2.0, step); X < room_.width; X += step)
        painter.FillSolidRect({static_cast<std::int32_t>((plan.width - 0.01) * X / room_.width) + plan.x, plan.y, 1, plan.height},
                              grid, clip);
      // Y grows upwards while pixel rows grow downwards, hence 1 - Y / length. Y can start at 0,
      // as with a length of 10 and a step of 5; the 0.01 then keeps the line on the last row, 99
      // of 100, instead of just below the plan.
      for (double Y = std::fmod(room_.length / 2.0, step); Y < room_.length; Y += step)
        painter.FillSolidRect(
            {plan.x, plan.y + static_cast<std::int32_t>((plan.height - 0.01) * (1.0 - Y / room_.length)), plan.width, 1},
            grid, clip);
    }
    Rect lineClip;
    // The direction line may end far outside the plan, so it is clipped to the plan as well.
    if (IntersectRectangles(lineClip, clip, plan)) {
      painter.SetColor(angleDrag_ ? ResolveThemeColor(kPaletteActive) : BlendColors(background, text, 128));
      painter.DrawLine(markers_[kMic], directionEnd_, lineClip, false);
    }
    // The walls' frame shows their reflection: the highest factor, 0.95, passes 242 to
    // DarkenColor.
    const ColorValue wall = DarkenColor(background, static_cast<int>(room_.wallReflection * 255.0f));
    painter.DrawFrame({plan.x - 1, plan.y - 1, plan.width + 2, plan.height + 2}, wall, clip);
    painter.DrawFrame({plan_.heightBar.x - 1, plan_.heightBar.y - 1, plan_.heightBar.width + 2, plan_.heightBar.height + 2},
                      wall, clip);
    const std::int32_t lineHeight = painter.TextExtent(L"0", 1).height;
    for (std::int32_t m = kSource1; m <= kMic; ++m) {
      const Point p = markers_[m];
      if (p.x < 0) continue;
      if (m != kMic)
        DrawEditorText(painter, {p.x - 10, p.y + 5, 21, lineHeight}, clip, kTextCenterHorizontally,
                       std::to_wstring(m + 1), text);
      // highlighted_ keeps its marker after a drag has ended, so IsDragging has to be asked too.
      const bool lit = IsDragging() && m == highlighted_;
      // Nine pixels square and centred on the point, the same area OnLeftDown tests; the two must
      // change together.
      const Rect marker{p.x - 4, p.y - 4, 9, 9};
      painter.FillRectClipped(marker, kReverbBlack, kMarkerAlpha, clip);
      painter.FillRectClipped({marker.x + 1, marker.y + 1, 7, 7}, lit ? ResolveThemeColor(kPaletteActive) : text,
                              kMarkerAlpha, clip);
    }
  }
  DrawSoftShadow(painter, 15, {column_.Right(), 0, W - column_.Right(), H}, clip);
}
