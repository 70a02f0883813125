// The application's appearance: the button size and the metrics signal,
// the fonts following it, the theme colour reaching the texture and the
// marks, and menu texts with their shortcut.
#include <windows.h>

#include <gtest/gtest.h>

#include "program/application/application.h"
#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "core/text/utf8.h"
#include "gui/windows/scrollbar_size.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "tests/support/model_fixtures.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/theme_palette.h"
#include "tests/support/recording_signal.h"
#include "tests/support/solid_bmp_file.h"
#include "tests/support/temp_folder.h"

namespace {

// Gives each test its own Application. The theme palette is shared by the whole process, so it is
// copied before a test and put back afterwards; otherwise the colours set in one test would reach
// the next.
class ApplicationAppearanceTest : public ::testing::Test {
 protected:
  void SetUp() override { savedPalette_ = CurrentThemePalette(); }
  void TearDown() override { CurrentThemePalette() = savedPalette_; }

  // B, G, R bytes.
  std::array<std::uint8_t, 3> FirstTexturePixel() {
    // Reads the first pixel of the first row from the texture as it is now, so a call after
    // ApplyAppearance sees the new colours.
    const std::uint8_t* p = application_.Backgrounds().Texture().GetRows()[0];
    return {p[0], p[1], p[2]};
  }

  // A plain picture dyed with a colour: every pixel is at the mean, so it
  // takes the colour's own lightness (B, G, R bytes).
  static std::array<std::uint8_t, 3> PlainPictureDyedWith(ColorValue color) {
    // The way through HSL and back carries the rounding of the conversion into the expected bytes,
    // which may differ slightly from the colour passed in.
    const HslColor hsl = RgbToHsl(color);
    const ColorValue dyed = HslToRgb(hsl.hue, hsl.saturation, hsl.lightness);
    return {static_cast<std::uint8_t>(BlueOf(dyed)), static_cast<std::uint8_t>(GreenOf(dyed)),
            static_cast<std::uint8_t>(RedOf(dyed))};
  }

  Application application_;
  ThemePalette savedPalette_;
};

TEST_F(ApplicationAppearanceTest, ButtonSizeIsClampedAndFontsFollowOnceTheSignalIsDelivered) {
  tarvik_test::DeliveryLog log;
  tarvik_test::RecordingSignal viewsLayOut(log, "metrics");
  viewsLayOut.ConnectTo(application_.MetricsChanged);

  application_.SetButtonSize(10);
  // The size is limited at once, 10 becoming 18, while the fonts wait for the signal.
  EXPECT_EQ(application_.Metrics().ButtonSize, 18);
  EXPECT_TRUE(application_.MetricsUpdatePending());
  application_.SetFontName(L"Tahoma");  // the same pending signal
  SignalQueue::DeliverPending();
  EXPECT_FALSE(application_.MetricsUpdatePending());
  // Two changes, one delivery: the name change joined the signal that the size change had already
  // posted.
  EXPECT_EQ(log.Take(), std::vector<std::string>{"metrics"});
  const int made = application_.Fonts().Creations();
  EXPECT_EQ(made, 4);
  EXPECT_EQ(application_.Fonts().Description(1).faceName, L"Tahoma");
  // The row height stays odd.
  EXPECT_EQ(application_.Metrics().TextRowHeight % 2, 1);

  // The same size and name again: nothing is posted, nothing made.
  application_.SetButtonSize(18);
  application_.SetFontName(L"Tahoma");
  EXPECT_FALSE(application_.MetricsUpdatePending());

  application_.SetButtonSize(100);
  // The upper limit: 100 becomes 64, again before any delivery.
  EXPECT_EQ(application_.Metrics().ButtonSize, 64);
  EXPECT_EQ(application_.Metrics().CornerRadius, 1);
  SignalQueue::DeliverPending();
  // The counter goes from 4 to 7, so a change of size alone makes three fonts anew and not all
  // four.
  EXPECT_EQ(application_.Fonts().Creations(), made + 3);
  EXPECT_EQ(application_.Metrics().TextHeight, 62);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"metrics"});
}

TEST_F(ApplicationAppearanceTest, ThemeColourRedyesADyedTextureOnlyAndRetintsTheMarks) {
  tarvik_test::TempFolder folder;
  const std::wstring file = folder.Path(L"texture.bmp");
  // Solid grey, with 90 in all three channels, so an undyed pixel is easy to recognise.
  tarvik_test::WriteSolidBmpFile(file, 40, 90);
  ThemePalette& palette = CurrentThemePalette();
  palette.Set(ThemePalette::kPanelBackground, 0x00406080);
  palette.Set(ThemePalette::kSelection, 0x00C08020);

  application_.SetTexture(file, false);
  application_.ApplyAppearance();
  const auto undyed = FirstTexturePixel();
  EXPECT_EQ(undyed, (std::array<std::uint8_t, 3>{90, 90, 90}));
  Bitmap& mark = application_.GetControlImages().Slot(0);
  ASSERT_EQ(mark.width, 9);
  // A copy of the bytes, because the reference to the mark shows the retinted pixels after the
  // next ApplyAppearance.
  std::vector<std::uint8_t> firstMark(mark.pixels, mark.pixels + mark.Stride() * mark.height);

  palette.Set(ThemePalette::kPanelBackground, 0x00804020);
  palette.Set(ThemePalette::kSelection, 0x002080C0);
  application_.ApplyAppearance();
  EXPECT_EQ(FirstTexturePixel(), undyed);  // not dyed: left as loaded
  // The marks follow the selection colour even though the texture was left alone.
  EXPECT_NE(std::vector<std::uint8_t>(mark.pixels, mark.pixels + mark.Stride() * mark.height), firstMark);

  application_.SetTexture(file, true);
  // No ApplyAppearance in between: setting a texture with dyeing on colours it right away.
  const auto dyedOnce = FirstTexturePixel();
  EXPECT_EQ(dyedOnce, PlainPictureDyedWith(0x00804020));
  palette.Set(ThemePalette::kPanelBackground, 0x00206040);
  application_.ApplyAppearance();
  // A dyed texture, unlike the plain one above, follows a change of the panel background.
  EXPECT_EQ(FirstTexturePixel(), PlainPictureDyedWith(0x00206040));
  EXPECT_NE(FirstTexturePixel(), dyedOnce);
}

TEST_F(ApplicationAppearanceTest, AppearanceSectionIsAppliedThroughTheSettersAndWrittenBack) {
  tarvik_test::TempFolder folder;
  const std::wstring texture = folder.Path(L"texture.bmp");
  tarvik_test::WriteSolidBmpFile(texture, 40, 90);
  IniFile setup(folder.Path(L"setup.ini"));
  setup.SetValue("Appearance", "ButtonSize", "40");
  setup.SetValue("Appearance", "ScrollbarSize", "0");
  setup.SetValue("Appearance", "FontScale", "50");
  // Above the limit on purpose: 150 is held to 100, and the limited value is what gets saved
  // below.
  setup.SetValue("Appearance", "ButtonRoundness", "150");
  setup.SetValue("Appearance", "SliderKnobRoundness", "30");
  setup.SetValue("Appearance", "SliderKnobGlass", "1");
  setup.SetValue("Appearance", "TextureFile", ToUtf8(texture));  // without TextureDye: ignored
  // Read before loading, to compare with afterwards, since the scrollbar size is not a member of
  // the application.
  const int scrollBars = ScrollbarSize();
  application_.LoadAppearanceSettings(setup);
  EXPECT_EQ(application_.Metrics().ButtonSize, 40);
  EXPECT_EQ(application_.Metrics().ButtonRoundness, 100);
  EXPECT_EQ(application_.Metrics().CornerRadius, 5);
  EXPECT_EQ(application_.Appearance().FontScale, 50);
  EXPECT_EQ(application_.Appearance().SliderKnobRoundness, 30);
  EXPECT_TRUE(application_.Appearance().SliderKnobGlass);
  EXPECT_TRUE(application_.Appearance().TextureFile.empty());
  EXPECT_EQ(ScrollbarSize(), scrollBars);  // 0 keeps the system's size

  // The presence of the key decides, not its value: with 0 the file is taken and simply not dyed.
  setup.SetValue("Appearance", "TextureDye", "0");
  application_.LoadAppearanceSettings(setup);
  EXPECT_EQ(application_.Appearance().TextureFile, texture);
  EXPECT_FALSE(application_.Appearance().TextureDye);
  // Delivers what the setters posted, so that no signal stays in the shared queue.
  SignalQueue::DeliverPending();

  IniFile saved(folder.Path(L"saved.ini"));
  application_.SaveAppearanceSettings(saved);
  EXPECT_EQ(saved.GetValue("Appearance", "ButtonSize"), std::optional<std::string>("40"));
  // The limited value, not the 150 from the setup.
  EXPECT_EQ(saved.GetValue("Appearance", "ButtonRoundness"), std::optional<std::string>("100"));
  EXPECT_EQ(saved.GetValue("Appearance", "FontScale"), std::optional<std::string>("50"));
  EXPECT_EQ(saved.GetValue("Appearance", "SliderKnobGlass"), std::optional<std::string>("1"));
  EXPECT_EQ(saved.GetValue("Appearance", "TextureDye"), std::optional<std::string>("0"));
  // Saving the appearance writes the theme colours too, in a section of their own.
  EXPECT_TRUE(saved.GetValue("Colors", "ColorPlay").has_value());
}

TEST_F(ApplicationAppearanceTest, GuideFileIsKeptFromTheSetupAndWrittenBack) {
  tarvik_test::TempFolder folder;
  IniFile setup(folder.Path(L"setup.ini"));
  // This key sits in the Settings section and goes through LoadSetup and SaveSetup, not through
  // the appearance functions.
  setup.SetValue("Settings", "GuideFile", "C:\\Guides\\mine.md");
  application_.LoadSetup(setup);
  EXPECT_EQ(application_.Appearance().GuideFile, L"C:\\Guides\\mine.md");

  IniFile without(folder.Path(L"without.ini"));
  without.SetValue("Settings", "SeqUndoLevels", "30");
  application_.LoadSetup(without);  // a missing key keeps the member
  EXPECT_EQ(application_.Appearance().GuideFile, L"C:\\Guides\\mine.md");

  // The saved file must hold the path from the setter, not the one loaded earlier.
  application_.SetGuideFile(L"C:\\Guides\\other.md");
  IniFile saved(folder.Path(L"saved.ini"));
  application_.SaveSetup(saved);
  EXPECT_EQ(saved.GetValue("Settings", "GuideFile"), std::optional<std::string>("C:\\Guides\\other.md"));
}

TEST_F(ApplicationAppearanceTest, MenuTextsCarryTheFirstShortcutAfterATab) {
  application_.Catalogue().LoadDefaults();
  const std::wstring& exit = application_.Catalogue().GetText(32775);
  // An empty text would let the comparisons below pass without showing that a real menu text comes
  // first.
  ASSERT_FALSE(exit.empty());
  EXPECT_EQ(application_.GetMenuText(32775), exit + L"\tAlt+F4");
  EXPECT_EQ(application_.GetMenuText(32818), application_.Catalogue().GetText(32818) + L"\tCtrl+C");
  // A command without a shortcut gets its plain text, with no trailing tab.
  EXPECT_EQ(application_.GetMenuText(1000), application_.Catalogue().GetText(1000));
}

// A timeline picture depends on the theme only when it is tinted or lets the background through,
// so only those projects should signal a new layout.
TEST_F(ApplicationAppearanceTest, SettingsLoadedRerendersOnlyDyedOrBlendedTimelinePictures) {
  struct PictureCase {
    const wchar_t* path;
    std::uint8_t opacity;
    bool tint;
    int rerenders;
  };
  // Opacity 100 is fully opaque and 40 lets the background show. The last case has both reasons to
  // render again but no path, so nothing is expected.
  const PictureCase cases[] = {
      {L"C:\\Pictures\\dyed.png", 100, true, 1},
      {L"C:\\Pictures\\blended.png", 40, false, 1},
      {L"C:\\Pictures\\plain.png", 100, false, 0},
      {L"", 40, true, 0},  // no picture
  };
  std::vector<std::unique_ptr<tarvik_test::SignalProbe>> probes;
  {
    // The exclusive lock covers only the building of the projects; it is released at the end of
    // this block, before the call under test.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    for (const PictureCase& c : cases) {
      auto* project = new Project();
      project->SetTimelineImage(token, c.path, c.opacity, c.tint);
      auto* folder = new Folder();
      // The project is hung into a folder before it joins the open projects. The test deletes
      // neither; CloseAll at the end closes the projects.
      folder->AttachChild(token, *project, nullptr);
      application_.OpenProjects().Add(token, project);
      // Connected last, so that signals from setting the picture are not counted.
      probes.push_back(std::make_unique<tarvik_test::SignalProbe>(project->LayoutChanged));
    }
  }
  application_.OnAppearanceSettingsLoaded();
  // The probes were added in the order of the cases, so one index serves both.
  for (std::size_t i = 0; i < probes.size(); ++i) EXPECT_EQ(probes[i]->count, cases[i].rerenders) << i;
  // The probes are connected to signals inside the projects and so have to go before the projects
  // are closed.
  probes.clear();
  application_.OpenProjects().CloseAll();
}

}  // namespace
