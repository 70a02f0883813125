// The help window as made by its type and painted into a DIB: its flags,
// frame and title, the dark line under the header, the page's background
// and the markdown drawn in the theme's text colour (text, bullet squares
// filled and framed, number labels, a blended rule).
#include <gtest/gtest.h>

#include "tests/gui/painter/paint_canvas_win32.h"

#include <algorithm>

#include "app/guide/font_text_measure.h"
#include "app/guide/guide_window.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/system/font.h"
#include "tests/app/guide/guide_fakes.h"
#include "tests/gui/windows/window_fixtures_win32.h"

namespace {

// Blue sits in the high byte here, while Canvas::At lists it first, so a pixel of this colour
// reads back as {255, 0, 0}.
constexpr ColorValue kGuidePaintText = 0x00FF0000;   // blue
constexpr ColorValue kGuidePaintPanel = 0x00E0E0E0;  // light grey

class GdiGuideLook : public FixedGuideLook {
 public:
  GdiGuideLook() {
    body.Create({15, 0, kFontSizeInPixels, L"MS Shell Dlg"});
    heading.Create({18, 0, kFontSizeInPixels, L"MS Shell Dlg"});
  }
  const Font* FontFor(MarkdownFont font) const override { return font == MarkdownFont::kHeading ? &heading : &body; }
  std::int32_t LineHeight(MarkdownFont font) const override { return FontFor(font)->LineHeight(); }
  // Measures with the same Font objects that FontFor hands out, so the laid-out rectangles fit the
  // text drawn with them.
  PixelSize MeasureWrapped(MarkdownFont font, std::wstring_view text, std::int32_t width) const override {
    return MeasureWrappedInFont(FontFor(font), text, width);
  }
  ColorValue PanelBackground() const override { return kGuidePaintPanel; }

  Font body, heading;
};

class GuideWindowType : public WindowClassRecord {
 public:
  GuideWindowType(GuideLook& look, GuidePageSources& sources)
      : WindowClassRecord("TarvikTestGuide", 0, true), look_(look), sources_(sources) {}
  // Hands over a raw owning pointer; the test puts it into a unique_ptr at once.
  WindowBase* Create() override { return new GuideWindow(this, look_, sources_); }

 private:
  GuideLook& look_;
  GuidePageSources& sources_;
};

class GuideWindowPaint : public WindowTestBase {
 protected:
  GuideWindowPaint() {
    catalogue.LoadDefaults();
    SetTextCatalogue(&catalogue);
    // The palette outlives the fixture, so the old text colour has to be read before the next line
    // overwrites it.
    savedText_ = CurrentThemePalette().Get(ThemePalette::kText);
    CurrentThemePalette().Set(ThemePalette::kText, kGuidePaintText);
    page.id = 3;
    sources.hovered = &page;
    // Stored under the id given to page above. It parses to elements 0 heading, 1 paragraph, 2 and
    // 3 bullets at levels one and two, 4 numbered item, 5 rule and 6 "end"; the test relies on
    // these indices.
    sources.pages[3] = L"## Getting started\n\nWords of a paragraph.\n\n* first\n  * second\n\n1. one\n\n***\nend\n---";
  }
  // Undoes the shared state for later tests. The catalogue pointer is cleared here because the
  // catalogue member is destroyed right after this body.
  ~GuideWindowPaint() override {
    CurrentThemePalette().Set(ThemePalette::kText, savedText_);
    SetTextCatalogue(nullptr);
  }

  // Pixels of the element's rectangle in the theme's text colour.
  static int TextPixels(Canvas& canvas, const Rect& r) {
    // Counts exact matches only, so smoothed glyph edges and blended pixels are left out; text
    // checks therefore use low minimums. The right and bottom edges are exclusive.
    int count = 0;
    for (int y = r.y; y < r.Bottom(); ++y)
      for (int x = r.x; x < r.Right(); ++x) count += canvas.At(x, y) == std::array<int, 3>{255, 0, 0} ? 1 : 0;
    return count;
  }

  TextCatalogue catalogue;
  GdiGuideLook look;
  ScriptedGuideSources sources;
  // Keeps references to look and sources, so it must stay declared after them.
  GuideWindowType type{look, sources};
  Widget page;
  ColorValue savedText_ = 0;
};

TEST_F(GuideWindowPaint, MadeByItsTypeAndPainted) {
  std::unique_ptr<GuideWindow> window(static_cast<GuideWindow*>(type.Create()));
  ASSERT_NE(window->Hwnd(), nullptr);
  EXPECT_EQ(window->Flags(), 0xC4u);
  EXPECT_EQ(window->FrameRect(), (Rect{50, 50, 640, 600}));
  wchar_t title[32] = {};
  GetWindowTextW(H(*window), title, 32);
  EXPECT_EQ(std::wstring(title), GetText(text_id::app_helptab)) << "the catalogue's name of the help tab";
  window->Show();
  PumpMessages();

  GuideView& view = window->View();
  const Rect client = window->ClientRect();
  ASSERT_GT(client.width, 500);
  EXPECT_EQ(view.RectRef(), (Rect{0, 0, client.width, client.height}));
  const std::vector<MarkdownElement>& elements = view.Markdown().Elements();
  ASSERT_EQ(elements.size(), 7u) << "the rule at the end is not shown";

  Canvas canvas({client.width, client.height});
  // Paints the view tree into the canvas from the client origin, so client coordinates serve as
  // canvas coordinates below.
  window->Root().PaintTree(canvas.painter, {0, 0, client.width, client.height});

  const int header = look.metrics.HeaderHeight;
  // Reads the header's last row: black at alpha 96 over white leaves 255 - 96 = 159, with 2 either
  // way for rounding.
  EXPECT_NEAR(canvas.Grey(client.width / 2, header - 1), 255 * (255 - 96) / 255, 2) << "the line under the header";
  // The page starts below the header; the markdown view sits at the top of
  // the pane's content.
  const int top = header;
  EXPECT_EQ(canvas.At(40, top + 100), (std::array<int, 3>{0xE0, 0xE0, 0xE0})) << "the panel colour in the margin";

  // Element positions count from the top of the page, so the header's height is added to reach
  // canvas rows.
  const auto onCanvas = [&](const MarkdownElement& e) { return Rect{e.x, top + e.y, e.width, e.height}; };
  // Element 5, the rule, is skipped: it is blended and has no pixels in the pure text colour.
  for (int i : {0, 1, 2, 3, 4, 6}) EXPECT_GT(TextPixels(canvas, onCanvas(elements[i])), 5) << "element " << i;

  const int line = look.body.LineHeight();
  // The bullet's side is a quarter of the line height and it is centred in the line: a 16-pixel
  // line gives side 4 and offset lround(6.0) = 6.
  const int side = static_cast<int>(std::lround(0.25 * line));
  const int offset = static_cast<int>(std::lround((line - side) * 0.5));
  const MarkdownElement& first = elements[2];
  const MarkdownElement& second = elements[3];
  // Below 3 a frame has no hole: at side 2 both formulas below give 4, and filled and framed
  // squares could not be told apart.
  ASSERT_GE(side, 3);
  EXPECT_EQ(TextPixels(canvas, {first.x - 10, top + first.y + offset, side, side}), side * side) << "a filled square";
  const Rect frame{second.x - 10, top + second.y + offset, side, side};
  // Four edges share four corners: side 4 gives 12 pixels, against 16 for the filled square.
  EXPECT_EQ(TextPixels(canvas, frame), 4 * side - 4) << "a framed square one level deeper";

  const MarkdownElement& numbered = elements[4];
  EXPECT_GT(TextPixels(canvas, {numbered.x - 15, top + numbered.y, 15, numbered.height}), 3) << "the label 1.";

  const MarkdownElement& rule = elements[5];
  ASSERT_EQ(rule.kind, MarkdownKind::kRule);
  // Index 1 is green, which the blue rule only dims: 224 * 191 / 255 is about 167. Index 0 is blue
  // and rises from 224 to about 232.
  const std::array<int, 3> blended = canvas.At(rule.x + rule.width / 2, top + rule.y);
  EXPECT_NEAR(blended[1], 0xE0 * (255 - 64) / 255, 2) << "blue blended over the panel at alpha 64";
  EXPECT_GT(blended[0], 0xE0);
  // Destroys the window while the canvas and the fixture's look, sources and page still exist;
  // view and the element references must not be used after this.
  window.reset();
}

}  // namespace
