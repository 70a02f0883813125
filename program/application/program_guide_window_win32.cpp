/*
 * Feeds the guide view with the application's metrics, fonts, colours and pictures through a small
 * adapter, and makes the window that shows them. The adapter stores only a reference and asks the
 * application again on each call, so it holds no copy that could grow stale. The window gets its
 * look and page sources from a private base, which is built first and then handed to the guide
 * window's constructor.
 */
#include "program/application/program_guide_window.h"

#include "program/application/application.h"
#include "program/application/window_types.h"
#include "app/guide/font_text_measure.h"
#include "app/guide/guide_look.h"
#include "app/guide/guide_window.h"
#include "app/guide/program_guide_sources.h"
#include "gui/bitmap/bitmap.h"
#include "gui/skin/skin_bitmaps.h"

namespace {

constexpr int kGuideBodyFont = 2;
constexpr int kHeadingFont = 3;

class ApplicationGuideLook : public GuideLook {
 public:
  explicit ApplicationGuideLook(Application& application) : application_(application) {}

  const AppMetrics& Metrics() const override { return application_.Metrics(); }
  const Font* FontFor(MarkdownFont font) const override {
    // Headings take font 3, and any other MarkdownFont value falls back to font 2.
    return &application_.Fonts().Get(font == MarkdownFont::kHeading ? kHeadingFont : kGuideBodyFont);
  }
  std::int32_t LineHeight(MarkdownFont font) const override { return FontFor(font)->LineHeight(); }
  PixelSize MeasureWrapped(MarkdownFont font, std::wstring_view text, std::int32_t width) const override {
    return MeasureWrappedInFont(FontFor(font), text, width);
  }
  Bitmap* Texture() const override {
    // An empty texture is reported as null, so callers need only the null test to know that there
    // is nothing to draw.
    Bitmap& texture = application_.Backgrounds().Texture();
    return texture.IsEmpty() ? nullptr : &texture;
  }
  ColorValue PanelBackground() const override {
    return application_.Colors().shadeSets[ColorSetup::kPanelShades][ColorSetup::kBaseShade];
  }
  Bitmap* LockImage(bool highlighted) const override { return &ProgramSkin().pin[highlighted ? 1 : 0]; }
  Signal* MetricsChanged() override { return &application_.MetricsChanged; }

 private:
  Application& application_;
};

// The look and the sources live before the window that refers to them.
class ProgramGuideWindow : private ProgramGuideParts, public GuideWindow {
 public:
  // Bases are constructed in the order of the class's base list, so ProgramGuideParts has to stay
  // first there: Look() and Sources() are already called to build GuideWindow. Destruction runs
  // the other way round, which keeps both valid until GuideWindow is gone.
  ProgramGuideWindow(WindowTypeFactory& factory, Application& application)
      : ProgramGuideParts(application), GuideWindow(&factory, Look(), Sources()) {}
};

}  // namespace

ProgramGuideParts::ProgramGuideParts(Application& application)
    : look_(std::make_unique<ApplicationGuideLook>(application)), sources_(application, application.Catalogue()) {}

ProgramGuideParts::~ProgramGuideParts() = default;

WindowBase* MakeProgramGuideWindow(WindowTypeFactory& factory) {
  Application* application = TheApplication();
  return application != nullptr ? new ProgramGuideWindow(factory, *application) : nullptr;
}
