// The browser page's header row (the program's texture) with the audition
// gain slider, the panel background below it, the splitter while it is
// dragged and the frame around the list that has the keyboard focus.
#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/painter/painter.h"
#include "pages/browser/browser_page.h"
#include "gui/images/image_registry.h"
#include "gui/controls/color_setup.h"

// Paints from back to front, since each later fill covers what lies under it: the header, the gain
// slider, the panel background, then the splitter and the focus frame.
void BrowserPage::Paint(Painter& painter, const Rect& clip) {
  const Rect& r = RectRef();
  const ColorValue panel = ResolveThemeColor(ThemeColorRef(ThemePalette::kPanelBackground));
  Rect header{0, 0, r.width, headerHeight_};
  if (services_.headerTexture != nullptr && !services_.headerTexture->IsEmpty()) {
    // The tiling origin stays at the page's corner whatever the clip, so a partial repaint
    // continues the same pattern.
    if (IntersectRect(header, clip)) painter.TileBitmap(header, *services_.headerTexture, {0, 0});
  } else {
    painter.FillSolidRect(header, panel, clip);
  }
  // An empty track rectangle means the slider has no place in the header, and its text is skipped
  // with it.
  if (!gain_.trackRect.IsEmpty() && services_.colors != nullptr) {
    const ColorSetup& colors = *services_.colors;
    if (ImageRegistry* registry = CurrentImageRegistry()) gain_.UpdateImages(*registry, colors.sliderKnobColor, {});
    // The gain comes from the audition itself, so the knob and its text show the value in force.
    const std::int32_t gain = files_.Audition().Gain();
    gain_.Draw(painter, gain, panel, gain_.dragging, clip, colors);
    const Rect knob = gain_.KnobRect(gain);
    // The text box reaches one pixel above the knob and two below: a knob at y 10 with height 15
    // gives 9 to 27.
    const Rect text{knob.x, knob.y - 1, knob.width, knob.height + 3};
    Rect textClip;
    if (IntersectRectangles(textClip, text, clip)) {
      const std::wstring value = AuditionGainText(gain);
      painter.SelectFont(services_.font);
      painter.SetColor(ResolveThemeColor(ThemeColorRef(ThemePalette::kText)));
      painter.DrawText(text, textClip, kTextCenterHorizontally | kTextCenterVertically, value.c_str(), value.size());
    }
  }
  painter.FillSolidRect({0, headerHeight_, r.width, 1}, DarkenColor(panel, 96), clip);
  // Starts one pixel lower to leave the dark line under the header visible.
  painter.FillSolidRect({0, headerHeight_ + 1, r.width, r.height - headerHeight_ - 1}, panel, clip);
  if (draggingSplitter_ && services_.colors != nullptr)
    painter.FillSolidRect(splitter_, services_.colors->shadeSets[ColorSetup::kPanelShades][ColorSetup::kBaseShade + 2],
                          clip);
  const Rect focused = FocusFrameRect();
  if (!focused.IsEmpty())
    painter.DrawThickFrame(focused, ResolveThemeColor(ThemeColorRef(ThemePalette::kSelection)), clip);
}
