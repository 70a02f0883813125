// The browser page's keys in its section: a stored section comes back as
// it was through the project window frame, which writes the page's keys
// next to its own; missing keys keep the code defaults; values are read
// the way the section's forms say.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/path_identity.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "core/text/utf8.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/images/image_registry.h"
#include "gui/painter/painter.h"
#include "gui/widgets/widget_event.h"
#include "app/lists/favorite_folders.h"
#include "pages/browser/browser_page.h"
#include "pages/frame/project_window_frame.h"
#include "gui/controls/color_setup.h"
#include "gui/windows/menu_builder.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// Drives a Browser page, alone or inside a project window frame, through its settings sections,
// clicks, menus, slider drags and layout signals, and compares the resulting state with worked
// numbers. The base fixture supplies a temporary folder and services whose documents folder is
// that folder; the derived ones add a favourites list, signals and an image registry. Emitted
// signals wait in the signal queue, so the tests call `SignalQueue::DeliverPending` before they
// look at what a signal should have changed. Pixel values follow from the button size B, with the
// gap g = B × 5 / 18 in whole numbers.
class BrowserSettingsTest : public ::testing::Test {
 protected:
  // The stream is a temporary that closes at the end of its statement, so the text is completely
  // on disk when the path is returned. Binary mode keeps the line ends as given.
  std::wstring FileWith(const wchar_t* name, const std::string& text) {
    const std::wstring path = folder.Path(name);
    std::ofstream(std::filesystem::path(path), std::ios::binary) << text;
    return path;
  }
  // The service reads `documents` through this fixture at each call, so a page made with it must
  // not outlive the test.
  FileBrowserServices Services() {
    FileBrowserServices services;
    services.documentsFolder = [this] { return documents; };
    return services;
  }
  // Keeps the entries in the order the section returns them, so comparing two results checks the
  // order of the keys as well as their values.
  std::vector<std::string> Lines(IniFile& setup, const char* section) {
    std::vector<std::string> lines;
    for (const IniFile::KeyValue& entry : setup.SectionEntries(section)) lines.push_back(entry.key + "=" + entry.value);
    return lines;
  }

  TempFolder folder;
  // Initialized from `folder`, so it has to stay declared after it.
  std::wstring documents = NormalizePath(folder.Path(L""));
};

TEST_F(BrowserSettingsTest, TheFrameWritesTheSectionBackAsItWasRead) {
  // The path is stored in normalized form, since the test compares the written text with the read
  // text literally.
  const std::string stored = ToUtf8(NormalizePath(folder.Path(L"")));
  // Many of these values differ from the code defaults, such as ShowObjectBrowser=0, AllFiles=1
  // and ObjectBrowserWidth=240. A key that was skipped on reading would come back with its default
  // and show up in the comparison.
  const std::string section =
      "[AppWindowBrowser]\nPageWidth=380\nPageOpen=1\nShowObjectBrowser=0\nShowFileBrowser=1\nStickieNotes=1\n"
      "DragReorder=0\nAllFiles=1\nFavoriteButtons=0\nAuditionControls=1\nAuditionAuto=1\nAuditionGainValue=-650\n"
      "AuditionOnFocusTrack=0\nAuditionOnBarStart=1\nObjectBrowserWidth=240\nFilePath=" +
      stored + "\n";
  IniFile in(FileWith(L"in.ini", section));
  FrameEnvironment env;
  env.browser = Services();
  ProjectWindowFrame frame(env);
  // The frame is given its own section name, "AppWindow", and the page's keys are found under that
  // name with "Browser" appended.
  ASSERT_TRUE(frame.LoadSettings(in, "AppWindow"));
  EXPECT_EQ(ToUtf8(frame.Browser().FilePanel().Folder()), stored);
  // These look at the panel and its audition rather than at the page's settings, so they show that
  // loaded values are passed on to the parts that use them.
  EXPECT_TRUE(frame.Browser().FilePanel().Tree().allFiles);
  EXPECT_EQ(frame.Browser().FilePanel().Audition().Gain(), -650);
  EXPECT_FALSE(frame.Browser().FilePanel().Audition().auditionOnFocusTrack);

  IniFile out(folder.Path(L"out.ini"));
  ASSERT_TRUE(frame.SaveSettings(out, "AppWindow"));
  EXPECT_EQ(Lines(out, "AppWindowBrowser"), Lines(in, "AppWindowBrowser"));
  in.DiscardChanges();
  out.DiscardChanges();
}

TEST_F(BrowserSettingsTest, WithoutTheSectionTheCodeDefaultsHold) {
  IniFile empty(FileWith(L"empty.ini", ""));
  BrowserPage page(Services());
  page.LoadSettings(empty, "AppWindowBrowser");
  const BrowserSettings& s = page.Settings();
  EXPECT_TRUE(s.showObjectBrowser && s.showFileBrowser && s.favoriteButtons && s.auditionControls &&
              s.auditionOnFocusTrack && s.auditionOnBarStart);
  EXPECT_FALSE(s.stickieNotes || s.dragReorder || s.allFiles || s.auditionAuto);
  EXPECT_EQ(s.auditionGainValue, 0);
  EXPECT_EQ(s.objectBrowserWidth, 200);
  EXPECT_EQ(page.FilePanel().Folder(), documents);
  empty.DiscardChanges();
}

TEST_F(BrowserSettingsTest, ValuesAsRead) {
  // Each case is loaded over the same earlier values, so a key that is missing or has no number
  // keeps what was there: "abc" leaves the gain at -100 and "x" leaves the width at 200. Gains are
  // held to -4800..1200, while a width of 17 is taken as it is. "yes" reads as off. A relative
  // folder gives way to the documents folder; a missing FilePath leaves the earlier one.
  const struct {
    const char* text;
    bool showFileBrowser;
    std::int32_t gain;
    std::int32_t width;
    bool documentsShown;
  } cases[] = {
      {"ShowFileBrowser=yes\nAuditionGainValue=abc\nObjectBrowserWidth=x\n", false, -100, 200, false},
      {"AuditionGainValue=99999\n", true, 1200, 200, false},
      {"AuditionGainValue=-5000\nObjectBrowserWidth=17\n", true, -4800, 17, false},
      {"FilePath=Music\n", true, -100, 200, true},  // a relative folder
      {"FilePath=\n", true, -100, 200, true},
  };
  for (const auto& c : cases) {
    // Section A holds the values before, B the case's.
    IniFile setup(FileWith(L"case.ini", std::string("[A]\nAuditionGainValue=-100\nFilePath=C:\\Elsewhere\n[B]\n") +
                                            c.text));
    BrowserPage page(Services());
    page.LoadSettings(setup, "A");
    page.LoadSettings(setup, "B");
    EXPECT_EQ(page.Settings().showFileBrowser, c.showFileBrowser) << c.text;
    EXPECT_EQ(page.FilePanel().Audition().Gain(), c.gain) << c.text;
    EXPECT_EQ(page.Settings().objectBrowserWidth, c.width) << c.text;
    EXPECT_EQ(page.FilePanel().Folder() == documents, c.documentsShown) << c.text;
    setup.DiscardChanges();
  }
}

}  // namespace

namespace {

TEST_F(BrowserSettingsTest, TheAutoAuditionButtonTogglesTheSettingAndItsHighlight) {
  BrowserPage page(Services());
  ButtonControl& button = page.AutoAuditionButton();
  // The setting starts off, so the first click turns it on and the second turns it off again. Page
  // setting, panel flag and highlight have to agree after both.
  for (bool expected : {true, false}) {
    // A control's click names its sender by address in the last field; the page compares that
    // address to tell its buttons apart.
    WidgetEvent click{kEventControlClicked, 0, 0, 0, reinterpret_cast<std::uintptr_t>(&button)};
    EXPECT_TRUE(page.HandleEvent(click));
    EXPECT_EQ(page.Settings().auditionAuto, expected);
    EXPECT_EQ(page.FilePanel().auditionAuto, expected);
    EXPECT_EQ(button.IsHighlighted(), expected);
  }
  // No button has the address 0, so the page leaves the event unhandled.
  WidgetEvent other{kEventControlClicked, 0, 0, 0, 0};
  EXPECT_FALSE(page.HandleEvent(other));
}

}  // namespace

namespace {

// Joins a page to a favourites list the way an owner would: the page asks for edits through the
// three services, and a successful edit emits `changed`, on which the row of buttons is brought up
// to date. Tests that edit `list` directly bypass this and call `Edited` themselves.
class FavoriteButtonsTest : public BrowserSettingsTest {
 protected:
  FavoriteButtonsTest() {
    FileBrowserServices services = Services();
    services.favorites.list = &list;
    services.favorites.changed = &changed;
    services.favorites.insert = [this](const std::wstring& path, int index) { Edited(list.Insert(path, index)); };
    services.favorites.set = [this](int index, const std::wstring& path) { Edited(list.Set(index, path)); };
    services.favorites.remove = [this](int index) { Edited(list.Remove(index)); };
    page = std::make_unique<BrowserPage>(services);
    page->SetRect({0, 0, 800, 400});
    page->SetShown(true);
  }
  // An edit that the list refuses emits nothing, so the row is not updated for it.
  void Edited(bool edited) {
    if (edited) changed.Emit();
  }
  // A click, and the idle step's deliveries after it.
  void Click(Widget& button, std::uint32_t flags = 0) {
    WidgetEvent click{kEventControlClicked, flags, 0, 0, reinterpret_cast<std::uintptr_t>(&button)};
    EXPECT_TRUE(page->HandleEvent(click));
    SignalQueue::DeliverPending();
  }
  int ShownButtons() {
    int shown = 0;
    for (int i = 0; i < BrowserPage::kFavoriteButtons; ++i) shown += page->FavoriteButton(i).IsVisible() ? 1 : 0;
    return shown;
  }

  FavoriteFolderList list;
  Signal changed;
  // Declared last and so destroyed first, while the list and the signal it points to still exist.
  std::unique_ptr<BrowserPage> page;
};

TEST_F(FavoriteButtonsTest, TheRowFollowsTheListAndNineLeaveNoAddButton) {
  EXPECT_EQ(ShownButtons(), 0);
  EXPECT_TRUE(page->AddFavoriteButton().IsVisible());
  EXPECT_EQ(page->AddFavoriteButton().faceKind, 0) << "alone, rounded on both sides";
  Click(page->AddFavoriteButton());
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Paths()[0], documents);
  EXPECT_TRUE(page->FavoriteButton(0).IsHighlighted()) << "its folder is shown";
  Click(page->AddFavoriteButton());
  EXPECT_EQ(list.Count(), 1u) << "the shown folder is a favourite already";
  // Eight more folders join the documents folder, which makes nine, the number at which the add
  // button goes. The index -1 appends.
  for (int i = 1; i < 9; ++i) list.Insert(L"C:\\F" + std::to_wstring(i), -1);
  Edited(true);
  SignalQueue::DeliverPending();
  EXPECT_EQ(ShownButtons(), 9);
  EXPECT_FALSE(page->AddFavoriteButton().IsVisible());
  EXPECT_EQ(page->FavoriteButton(8).faceKind, 2) << "the ninth is rounded on its right";
}

TEST_F(FavoriteButtonsTest, ClicksShowTheFavouriteAndReturnAndModifiersEditTheList) {
  list.Insert(L"C:\\Samples", -1);
  list.Insert(L"C:\\Loops", -1);
  Edited(true);
  SignalQueue::DeliverPending();
  FavoriteFolderButton& samples = page->FavoriteButton(0);
  Click(samples);
  EXPECT_EQ(page->FilePanel().Folder(), L"C:\\Samples");
  EXPECT_TRUE(samples.IsHighlighted());
  Click(samples);  // back to the folder shown before
  EXPECT_EQ(page->FilePanel().Folder(), documents);
  // Samples must be the shown folder again here, because the Ctrl click that follows stores the
  // shown folder in the clicked favourite.
  Click(samples);
  EXPECT_EQ(page->FilePanel().Folder(), L"C:\\Samples");

  // The list becomes Samples, Samples: overwriting an entry may produce a duplicate, unlike the
  // add button above. The Alt click then removes the first, and one Samples remains.
  Click(page->FavoriteButton(1), kEventCtrl);  // Loops becomes the shown folder
  EXPECT_EQ(list.Paths()[1], L"C:\\Samples");
  Click(page->FavoriteButton(0), kEventAlt);
  EXPECT_EQ(list.Paths(), std::vector<std::wstring>{L"C:\\Samples"});
  // The button exists although the list has one entry. It has no folder, and a click on it leaves
  // both the shown folder and the list alone.
  Click(page->FavoriteButton(5));  // beyond the list: nothing
  EXPECT_EQ(page->FilePanel().Folder(), L"C:\\Samples");
  EXPECT_EQ(page->FavoriteButton(0).Folder(), L"C:\\Samples");
  EXPECT_TRUE(page->FavoriteButton(5).Folder().empty());
}

}  // namespace

namespace {

TEST_F(FavoriteButtonsTest, TheFavouriteMenuGreysWhatCannotBeDoneAndMovesTheFavourite) {
  for (const wchar_t* path : {L"C:\\A", L"C:\\B", L"C:\\C"}) list.Insert(path, -1);
  page->FilePanel().SetFolder(L"C:\\B");
  Edited(true);
  SignalQueue::DeliverPending();
  // Builds the menu of one favourite into a recording sink and returns the command ids of its
  // greyed lines. The id is the text after ":grey ", which is six characters long, hence the
  // offset of 6.
  const auto greyed = [this](int index) {
    RecordingMenuSink sink;
    MenuBuilder menu(sink);
    page->BuildFavoriteMenu(menu, index);
    std::vector<std::wstring> ids;
    for (const std::wstring& line : sink.log)
      if (const auto at = line.find(L":grey "); at != std::wstring::npos) ids.push_back(line.substr(at + 6));
    return ids;
  };
  using Ids = std::vector<std::wstring>;
  // The shown folder is a favourite: no new one; the first cannot go left,
  // the last not right, and B not be overwritten with itself.
  EXPECT_EQ(greyed(0), (Ids{L"32853", L"32856"}));
  EXPECT_EQ(greyed(1), (Ids{L"32853", L"32854"}));
  EXPECT_EQ(greyed(2), (Ids{L"32853", L"32857"}));
  // Moving A one place right swaps it with B, giving B, A, C. The delete that follows removes
  // index 2, which is C. Neither needs a delivery first, since the list itself is edited at once.
  page->RunFavoriteCommand(BrowserPage::kMoveFavoriteRight, 0);
  EXPECT_EQ(list.Paths(), (std::vector<std::wstring>{L"C:\\B", L"C:\\A", L"C:\\C"}));
  page->RunFavoriteCommand(BrowserPage::kDeleteFavorite, 2);
  EXPECT_EQ(list.Count(), 2u);
}

TEST_F(BrowserSettingsTest, TheOptionsMenuKeepsOnePanelShown) {
  BrowserPage page(Services());
  page.SetRect({0, 0, 600, 400});
  page.OnResized();
  EXPECT_TRUE(page.ObjectPanel().IsVisible());
  EXPECT_TRUE(page.FilePanel().IsVisible());
  EXPECT_FALSE(page.Splitter().IsEmpty());
  // Both panels are shown at first, so this simply hides the file browser. With one panel left
  // there is nothing to divide, and the splitter rectangle is empty.
  EXPECT_TRUE(page.HandleCommand(BrowserPage::kShowFileBrowser));
  EXPECT_FALSE(page.FilePanel().IsVisible());
  EXPECT_TRUE(page.Splitter().IsEmpty());
  EXPECT_TRUE(page.HandleCommand(BrowserPage::kShowObjectBrowser)) << "the last panel: the other comes back";
  EXPECT_FALSE(page.Settings().showObjectBrowser);
  EXPECT_TRUE(page.Settings().showFileBrowser);
  EXPECT_TRUE(page.FilePanel().IsVisible());
  EXPECT_FALSE(page.ObjectPanel().IsVisible());

  RecordingMenuSink sink;
  MenuBuilder menu(sink);
  page.BuildOptionsMenu(menu);
  // Matches whole recorded lines, so the menu level, the state and the id all have to be right.
  const auto has = [&](const std::wstring& line) {
    return std::find(sink.log.begin(), sink.log.end(), line) != sink.log.end();
  };
  // The marks follow the state reached above: the object browser is hidden and the file browser
  // shown.
  EXPECT_TRUE(has(L"1:uncheck 32800"));
  EXPECT_TRUE(has(L"1:check 32801"));
  EXPECT_TRUE(has(L"1:grey " + std::to_wstring(BrowserPage::kCaptionIds + 1))) << "the file browser's caption";
}

}  // namespace

namespace {

TEST_F(BrowserSettingsTest, TheGainSliderResetsWithCtrlAndARightPressPutsTheDragBack) {
  ColorSetup colors;
  FileBrowserServices services = Services();
  services.colors = &colors;
  // Size and text metrics are fixed so that the slider's pixels can be worked out: with B = 18 the
  // gap g is 5, and each character is 6 wide.
  services.buttonSize = [] { return 18; };
  services.textWidth = [](std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 6; };
  services.textHeight = [] { return 14; };
  // This setting lies outside the fixture, so it is switched off again at the end for the tests
  // that follow.
  SetCellTextMetrics(true);  // lines 16 high
  BrowserPage page(services);
  page.SetRect({0, 0, 600, 400});
  page.OnResized();
  const Rect track = page.GainSlider().trackRect;
  ASSERT_FALSE(track.IsEmpty());
  // "+99.99" has 6 characters of 6 pixels, 36 in all. Half of a 16 pixel line adds 8, so the knob
  // is 44 wide and 14 high.
  EXPECT_EQ(page.GainSlider().knobSize, (PixelSize{36 + 16 / 2, 14})) << "\"+99.99\" and half a line, by the text height";
  EXPECT_EQ(track.Right(), 600 - 5) << "to the page's right end less g";
  // The controls keep to the last 150 pixels: the auto-audition button at
  // 445, B + B / 7 wide (no corner radius at the built roundness), then
  // the gap.
  EXPECT_EQ(track.x, 445 + 20 + 5);

  // Makes a left-button event at a given x, halfway down the track so that it falls on the slider.
  const auto event = [&](std::int32_t x, std::uint32_t flags = 0) {
    WidgetEvent e{kEventLeftButton, flags, x, track.y + track.height / 2};
    return e;
  };
  page.FilePanel().Audition().SetAuditionGain(-600);
  // A plain press would set the gain by position. With Ctrl it goes from -600 to 0 although the
  // press is near the left end.
  WidgetEvent ctrl = event(track.x + 2, kEventCtrl);
  EXPECT_TRUE(page.OnLeftDown(ctrl));
  EXPECT_EQ(page.FilePanel().Audition().Gain(), 0);

  // The drag starts with the gain at 0, the value the right press must bring back. The move to the
  // track's left end lowers it first, so the restoring is visible.
  WidgetEvent press = event(track.x + track.width / 2);
  EXPECT_TRUE(page.OnLeftDown(press));
  WidgetEvent move = event(track.x);
  EXPECT_TRUE(page.OnMouseMove(move));
  EXPECT_LT(page.FilePanel().Audition().Gain(), 0);
  WidgetEvent right = event(track.x);
  EXPECT_TRUE(page.OnRightDown(right)) << "taken: no context menu";
  EXPECT_EQ(page.FilePanel().Audition().Gain(), 0) << "the gain from before the drag";
  page.OnCaptureLost();

  // A narrow page has no room for the slider: 52 pixels after the button,
  // less than one and a half knobs of 44.
  page.SetRect({0, 0, 140, 400});
  page.OnResized();
  // One and a half knobs are 66 pixels and only 52 are left, so the track is empty.
  EXPECT_TRUE(page.GainSlider().trackRect.IsEmpty());
  SetCellTextMetrics(false);
}

TEST_F(BrowserSettingsTest, TheFocusFrameSurroundsTheListOfTheFocusedPanel) {
  BrowserPage page(Services());
  page.SetRect({0, 0, 600, 400});
  IniFile both(FileWith(L"both.ini", "[B]\nShowObjectBrowser=1\n"));
  page.LoadSettings(both, "B");
  EXPECT_TRUE(page.FocusFrameRect().IsEmpty()) << "the page has no focus";
  // A list's rectangle is relative to its panel, so the panel's origin is added to get page
  // coordinates. The frame lies 2 pixels outside the list on each side, which makes it 4 wider and
  // 4 higher.
  const auto around = [](const Widget& panel, const Widget& list) {
    return Rect{panel.RectRef().x + list.RectRef().x - 2, panel.RectRef().y + list.RectRef().y - 2,
                list.RectRef().width + 4, list.RectRef().height + 4};
  };
  page.SetChainFocused(true);
  EXPECT_EQ(page.FocusFrameRect(), around(page.ObjectPanel(), page.ObjectPanel().list)) << "the page's first panel";
  page.FilePanel().List().SetFocus();
  EXPECT_EQ(page.FocusFrameRect(), around(page.FilePanel(), page.FilePanel().List()));
  EXPECT_GT(page.FocusFrameRect().x, page.Splitter().x) << "right of the splitter";
}

TEST_F(BrowserSettingsTest, NewLayoutMetricsLayThePageAndItsPanelsOutAgain) {
  std::int32_t buttonSize = 18;
  FileBrowserServices services = Services();
  // Captured by reference, so the page meets the new size the next time it asks, without being
  // given new services.
  services.buttonSize = [&] { return buttonSize; };
  BrowserPage page(services);
  page.SetRect({0, 0, 600, 400});
  page.OnResized();
  // 18 + 10 + 1 puts the panel at 29. After the change to 36 the gap is 10, and the same sum gives
  // 57.
  EXPECT_EQ(page.FilePanel().RectRef().y, 18 + 2 * 5 + 1);
  buttonSize = 36;
  WidgetEvent metrics{kEventMetricsChanged};
  EXPECT_FALSE(page.HandleEvent(metrics)) << "the panels hear of it too";
  EXPECT_EQ(page.FilePanel().RectRef().y, 36 + 2 * 10 + 1);
  EXPECT_EQ(page.FilePanel().List().RectRef().y, 2 * 10 + 36 + 6) << "the panel's own layout";
}

}  // namespace

namespace {

// The page and both panels as the program wires them: the button size and
// roundness read from the test, the button-style and appearance signals,
// two favourites, and an image registry that hands out faces.
class ButtonStyleTest : public BrowserSettingsTest {
 protected:
  ButtonStyleTest() {
    previousRegistry = CurrentImageRegistry();
    registry.SetBuilders({});
    SetCurrentImageRegistry(&registry);
    list.Insert(L"C:\\Samples", -1);
    list.Insert(L"C:\\Loops", -1);
    FileBrowserServices services = Services();
    services.buttonSize = [this] { return buttonSize; };
    services.buttonRoundness = [this] { return roundness; };
    services.buttonStyleChanged = &styleChanged;
    services.appearanceChanged = &appearanceChanged;
    services.scale = [this] { return scale; };
    services.favorites.list = &list;
    // The object panel has its own services. It gets the same size, roundness and signal as the
    // page, so that one emission reaches both panels.
    ObjectBrowserServices objects;
    objects.buttonSize = services.buttonSize;
    objects.buttonRoundness = services.buttonRoundness;
    objects.buttonStyleChanged = &styleChanged;
    page = std::make_unique<BrowserPage>(services, objects);
    page->SetRect({0, 0, 800, 400});
    IniFile both(FileWith(L"both.ini", "[B]\nShowObjectBrowser=1\n"));
    page->LoadSettings(both, "B");
    both.DiscardChanges();
    // A page follows the style signals only while it is shown, so the tests start from a shown
    // one.
    page->SetShown(true);
  }
  ~ButtonStyleTest() override {
    // The page and its buttons go while the fixture's registry is still current. The earlier
    // registry is put back before the member one is destroyed, so the global pointer does not
    // dangle.
    page.reset();
    SetCurrentImageRegistry(previousRegistry);
  }
  // The buttons whose faces depend on the roundness. The two panels' menu buttons are among them,
  // so a check over this list covers the panels too. The two favourites are those the constructor
  // inserted.
  std::vector<ButtonControl*> RoundedButtons() {
    return {&page->OptionsButton(), &page->RefreshButton(),        &page->FavoriteButton(0),
            &page->FavoriteButton(1), &page->AddFavoriteButton(),  &page->AutoAuditionButton(),
            &page->FilePanel().MenuButton(), &page->ObjectPanel().MenuButton()};
  }
  void ExpectRoundness(std::int32_t expected, const char* when) {
    for (ButtonControl* button : RoundedButtons()) EXPECT_EQ(button->faceVariant, expected) << when << " " << button->id;
  }
  static std::int32_t FaceWidth(const ButtonControl& button) { return button.GetRect().width; }

  ImageRegistry* previousRegistry = nullptr;
  ImageRegistry registry;
  FavoriteFolderList list;
  Signal styleChanged;
  Signal appearanceChanged;
  std::int32_t buttonSize = 21;
  std::int32_t roundness = 20;
  double scale = 1.0;
  std::unique_ptr<BrowserPage> page;
};

// r = B × roundness / 700 widens each rounded end: the refresh and the
// auto-audition button on both sides, the row's first button on its left,
// the add button after it on its right; inner favourites keep B + B / 7.
TEST_F(ButtonStyleTest, TheButtonsTakeTheRoundnessAndTheirRoundedEndsTheCornerRadius) {
  // The division drops the remainder: 21 × 20 / 700 is 0, 21 × 100 / 700 is 3, 36 × 50 / 700 is 2,
  // and 64 × 11 = 704 is just enough for 1.
  const struct {
    std::int32_t B, roundness, r;
  } cases[] = {{21, 20, 0}, {21, 100, 3}, {36, 50, 2}, {64, 11, 1}};
  for (const auto& c : cases) {
    buttonSize = c.B;
    roundness = c.roundness;
    styleChanged.Emit();
    SignalQueue::DeliverPending();
    SCOPED_TRACE("B " + std::to_string(c.B) + " roundness " + std::to_string(c.roundness));
    ExpectRoundness(c.roundness, "");
    // For B = 36 this gives g = 10 and inner = 41, so with r = 2 the refresh button is 45 wide,
    // the first favourite 43 and the second 41.
    const std::int32_t g = c.B * 5 / 18, inner = c.B + c.B / 7;
    EXPECT_EQ(FaceWidth(page->RefreshButton()), inner + 2 * c.r);
    EXPECT_EQ(FaceWidth(page->AutoAuditionButton()), inner + 2 * c.r);
    EXPECT_EQ(FaceWidth(page->FavoriteButton(0)), inner + c.r);
    EXPECT_EQ(FaceWidth(page->FavoriteButton(1)), inner);
    EXPECT_EQ(FaceWidth(page->AddFavoriteButton()), inner + c.r);
    const Rect second = page->FavoriteButton(1).GetRect();
    EXPECT_EQ(page->AddFavoriteButton().GetRect().x, second.Right() + 1) << "1 pixel after the row";
    EXPECT_EQ(second.x, page->FavoriteButton(0).GetRect().Right() + 1);
    // For B = 36 and r = 2 the row starts at 36 + 30 + 41 + 4 + 10 = 121.
    EXPECT_EQ(page->FavoriteButton(0).GetRect().x, c.B + 3 * g + inner + 2 * c.r + g) << "a gap after refresh";
  }
}

// Shown, the page and its two panels follow the button-style signal (the
// panels' menu buttons included); hidden, none of them does, and nothing
// is left to deliver.
TEST_F(ButtonStyleTest, AShownPageFollowsTheButtonStyleSignalAndAHiddenOneDoesNot) {
  roundness = 60;
  buttonSize = 36;
  styleChanged.Emit();
  SignalQueue::DeliverPending();
  ExpectRoundness(60, "shown");
  EXPECT_EQ(page->FilePanel().RectRef().y, 36 + 2 * 10 + 1);
  EXPECT_EQ(page->FilePanel().List().RectRef().y, 2 * 10 + 36 + 6);
  EXPECT_EQ(page->ObjectPanel().list.RectRef().y, 36 + 6 + 2 * 10);

  // Hiding the page must also drop a delivery that is already queued. Otherwise the buttons would
  // take roundness 0 in the delivery below.
  styleChanged.Emit();  // pending when the page goes
  page->SetShown(false);
  roundness = 0;
  buttonSize = 18;
  styleChanged.Emit();
  SignalQueue::DeliverPending();
  ExpectRoundness(60, "hidden");
  EXPECT_EQ(page->FilePanel().RectRef().y, 36 + 2 * 10 + 1);
  // Showing the page reads the current style directly: the check passes without another emission
  // or delivery.
  page->SetShown(true);
  ExpectRoundness(0, "shown again");
}

// A new roundness drops the faces made with the old one; the appearance
// signal drops the refresh button's faces.
TEST_F(ButtonStyleTest, ARoundnessChangeRebuildsTheFacesAndTheAppearanceDropsTheRefreshFaces) {
  Painter painter;
  // Faces are fetched on painting, so the buttons have to be painted before they hold one, and
  // again after a change has dropped it.
  const auto paint = [&] {
    for (ButtonControl* button : RoundedButtons()) button->Paint(painter, {0, 0, 800, 400});
  };
  paint();
  for (ButtonControl* button : RoundedButtons()) {
    ASSERT_NE(button->HeldFaceImage(), nullptr) << button->id;
    EXPECT_EQ(button->HeldFaceImage()->roundness, 20) << button->id;
  }
  roundness = 100;
  styleChanged.Emit();
  SignalQueue::DeliverPending();
  // The old faces are released at the signal, not at the next paint, so between the two the
  // buttons hold none.
  for (ButtonControl* button : RoundedButtons()) EXPECT_EQ(button->HeldFaceImage(), nullptr) << button->id;
  paint();
  for (ButtonControl* button : RoundedButtons()) EXPECT_EQ(button->HeldFaceImage()->roundness, 100) << button->id;

  appearanceChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(page->RefreshButton().HeldFaceImage(), nullptr);
  EXPECT_NE(page->OptionsButton().HeldFaceImage(), nullptr) << "only the refresh button's";
}

// The path's hint is 600 × the font scale wide (text in cells of 7 x 16),
// its margin the gap, with half a line of room below the path; an entry
// beyond the list has no hint.
TEST_F(ButtonStyleTest, AFavouritesHintIsScaledByTheFontScaleAndHalfALineTaller) {
  SetCellTextMetrics(true);
  const std::wstring longPath = L"C:\\" + std::wstring(100, L'a');  // 721 pixels
  list.Set(0, longPath);
  // The path has 103 characters, 721 pixels. At scale 1 the limit is 600, so a line takes 85
  // characters, 595 pixels, and two lines are needed. At 1.5 the limit is 900 and the path fits on
  // one line.
  const struct {
    double scale;
    std::int32_t B, lines, width;
  } cases[] = {{1.0, 21, 2, 600 / 7 * 7}, {1.5, 36, 1, 103 * 7}};
  for (const auto& c : cases) {
    scale = c.scale;
    buttonSize = c.B;
    const std::int32_t g = c.B * 5 / 18;
    FavoriteFolderButton& button = page->FavoriteButton(0);
    button.UpdateHint();
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(button.toolHint.hint.Margin(), g);
    EXPECT_EQ(button.toolHint.hint.Lines(), std::vector<std::wstring>{longPath}) << "the path as its one line";
    // With B = 21 the gap is 5, and the bubble is 595 + 10 = 605 wide and 10 + 32 + 8 = 50 high.
    // With B = 36 it is 741 by 44.
    EXPECT_EQ(button.toolHint.hint.BubbleSize(), (PixelSize{c.width + 2 * g, 2 * g + c.lines * 16 + 8}));
  }
  page->FavoriteButton(5).UpdateHint();
  EXPECT_TRUE(page->FavoriteButton(5).toolHint.hint.Lines().empty());
  SetCellTextMetrics(false);
}

}  // namespace
