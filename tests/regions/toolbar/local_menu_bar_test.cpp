/*
 * Checks the menu bar inside an editor's toolbar and the View menu it offers: which buttons show,
 * which lines the menu gets, and what a chosen number leads to. The fixture builds four profiles,
 * shows the arrangement one in a view and keeps a notes sequence ready, so a test can switch the
 * view to another kind of object. Menu numbers are positions added to a base, so building the menu
 * and resolving a choice must count profiles and panes in the same way.
 */
#include "regions/toolbar/local_menu_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup/editor_profile_list.h"
#include "editor/profiles/plain_region_type.h"
#include "editor/view/editor_view_services.h"
#include "gui/windows/menu_builder.h"
#include "regions/toolbar/editor_menus.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/regions/toolbar/toolbar_fixture.h"

namespace {

using tarvik_test::Owned;
using tarvik_test::ToolbarTest;
using namespace tarvik_test::toolbar_id;

// An editor whose profile list holds a generic profile, the shown
// arrangement profile (a Space, the toolbar with the menu bar, six panes
// and a scroll bar), a second arrangement profile named with an ampersand
// and a notes profile.
class LocalMenuBarTest : public ToolbarTest {
 protected:
  // The profiles are added first, because their order fixes the menu numbers. The services must
  // know the list, and the shown profile must have its regions, before the view takes it.
  LocalMenuBarTest() {
    generic = &Add(L"Generic", {});
    EditorProfile& shown = Add(L"Arrange", {});
    second = &Add(L"A&B", {RegionKind::kTracks});
    notesProfile = &Add(L"Notes", {RegionKind::kNotes});
    EditorViewServices services;
    services.profiles = &profiles;
    services.linkEditAndPlayCursor = [] { return true; };
    SetEditorViewServices(services);
    shown.InsertRegion(std::make_unique<PlainRegionType>(RegionKind::kSpace), nullptr, false);
    auto toolbarType = std::make_unique<ToolbarRegionType>();
    toolbarType->elementIds = {kMenuBar};
    // The pointer is taken before the move, which hands the region type to the profile and leaves
    // toolbarType null.
    toolbar = toolbarType.get();
    shown.InsertRegion(std::move(toolbarType), nullptr, false);
    for (RegionKind kind : {RegionKind::kTimeRuler, RegionKind::kNavigator, RegionKind::kFormat,
                            RegionKind::kTracks, RegionKind::kMixer, RegionKind::kScrollbar})
      shown.InsertRegion(std::make_unique<PlainRegionType>(kind), nullptr, false);
    // Add computed the kind while the profile had no regions, so it has to be computed again now
    // that the tracks pane is in.
    shown.ComputeKind();
    arrangementProfile = &shown;
    view.SetSize(800, 300);
    view.SetProfile(&shown);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      view.SetObject(token, arrangement.get());
      // A Sequence is constructed with a lock token, so it is made here, inside the exclusive
      // lock, and given its kind before any test can show it.
      notes.reset(new Sequence(token));
      notes->SetKind(SequenceKind::Notes);
    }
    SignalQueue::DeliverPending();
  }
  // Both notes and profiles are destroyed before the view of the base fixture. The view may show
  // either, so it drops them first, and the services give up their pointer to the list.
  ~LocalMenuBarTest() override {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, nullptr);
    }
    view.SetShown(false);
    view.SetProfile(nullptr);
    SetEditorViewServices({});
  }

  EditorProfile& Add(const std::wstring& name, std::vector<RegionKind> kinds) {
    EditorProfile& profile = profiles.Append();
    profile.SetName(name);
    for (RegionKind kind : kinds) profile.InsertRegion(std::make_unique<PlainRegionType>(kind), nullptr, false);
    profile.ComputeKind();
    return profile;
  }

  LocalMenuBarElement& Bar() {
    for (const auto& region : view.GetRegions())
      if (auto* pane = dynamic_cast<ToolbarRegion*>(region.get()))
        for (const ToolbarSlot& slot : pane->Slots())
          if (slot.id == kMenuBar) return dynamic_cast<LocalMenuBarElement&>(*slot.element);
    ADD_FAILURE() << "no menu bar";
    throw std::runtime_error("no menu bar");
  }

  // The View menu's lines without the menu numbers.
  std::vector<std::wstring> ViewMenu() {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      BuildEditorViewMenu(menu, view);
    }
    std::vector<std::wstring> lines;
    // Cuts after the first colon. A line without one stays whole, since npos + 1 wraps round to 0.
    for (const std::wstring& line : sink.log) lines.push_back(line.substr(line.find(L':') + 1));
    return lines;
  }

  EditorProfileList profiles{[] { return std::make_unique<EditorProfile>(); }};
  EditorProfile* generic = nullptr;
  EditorProfile* arrangementProfile = nullptr;
  EditorProfile* second = nullptr;
  EditorProfile* notesProfile = nullptr;
  Owned<Sequence> notes;
};

TEST_F(LocalMenuBarTest, TheTrackButtonShowsOnlyInAnArrangementEditor) {
  LocalMenuBarElement& bar = Bar();
  ASSERT_TRUE(bar.ShowsTrackButton());
  // File, Track, Edit and View side by side, one pixel apart.
  std::vector<int> lefts;
  for (std::int32_t id : {65642, 65644, 65646, 65648}) {
    const ButtonControl& button = bar.Button(id);
    EXPECT_EQ(button.Parent(), &bar) << id;
    // The face has its own offset inside the button, so both are added to get the visible left
    // edge within the bar.
    lefts.push_back(button.RectRef().x + button.FaceRect().x);
  }
  for (std::size_t i = 1; i < lefts.size(); ++i) EXPECT_GT(lefts[i], lefts[i - 1]);
  const std::int32_t h = 20;
  const std::int32_t withTrack = bar.Measure(h);

  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, notes.get());
  }
  // Losing the button frees its text, the spacing unit, h and the one pixel gap. The text "Track"
  // alone is 5 * 6 = 30 pixels wide.
  EXPECT_EQ(bar.Measure(h), withTrack - (ToolbarTextWidth(L"Track") + ToolbarSpacingUnit() + h + 1));
  EXPECT_FALSE(bar.ShowsTrackButton());
  // A button that does not show is kept but taken out of the bar, so it can still be asked for by
  // its number and has no parent.
  EXPECT_EQ(bar.Button(65644).Parent(), nullptr);
}

TEST_F(LocalMenuBarTest, TheViewMenuListsTheProfilesThatSuitAndThePanesOfTheShownOne) {
  // Profiles count from 33457 over the suiting ones only, and panes from 34456 over every region
  // of the shown profile. The toolbar is the second region and so gets 34457. The ampersand is
  // doubled because Windows menus take a single one as the mark of an access key.
  const std::vector<std::wstring> expected = {
      L"33456 Editor Profile:", L"grey 33456",
      // Generic and arrangement profiles; the notes profile does not suit.
      L"33457 Generic", L"33458 Arrange", L"check 33458", L"33459 A&&B", L"---",
      L"33281 Customize Editor Profile",
      // The Space (34456) and the scroll bar (34463) keep their numbers
      // but get no item.
      L"34457 Toolbar", L"34458 Time Ruler", L"34459 Navigator", L"34460 Format", L"34461 Tracks",
      L"34462 Mixer", L"[2] Customize Region", L"---", L"33277 Follow Focus Track", L"check 33277",
      L"33279 Follow Play Cursor", L"uncheck 33279", L"33280 Link Edit Cursor to Play Cursor", L"check 33280"};
  const std::vector<std::wstring> menu = ViewMenu();
  // Region names come from the catalogue; compare the ids and the shape.
  ASSERT_EQ(menu.size(), expected.size()) << [&] {
    // This text is put together only when the sizes differ, as the message of a failed assertion.
    // That failure also ends the test, so the loop below never reads past the end of menu.
    std::wstring all;
    for (const auto& line : menu) all += line + L"\n";
    return std::string(all.begin(), all.end());
  }();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::wstring& want = expected[i];
    const std::size_t space = want.find(L' ');
    // Lines of pane items are cut at the first space, leaving the number; the others are compared
    // with their text.
    const bool regionItem = want.starts_with(L"3445") || want.starts_with(L"3446");
    EXPECT_EQ(menu[i].substr(0, regionItem ? space : want.size()), regionItem ? want.substr(0, space) : want) << i;
  }
}

TEST_F(LocalMenuBarTest, AChoiceOfTheViewMenuFindsItsProfileOrPane) {
  struct Case {
    int chosen;
    ViewMenuChoice::Kind kind;
    EditorProfile* profile;
    int regionIndex;  // in the shown profile, -1 for none
    int command;
  };
  // 33459 is 33457 + 2, the third suiting profile. 33460 would be the fourth, and although "Notes"
  // is fourth in the list it does not suit and is not counted. The eight regions take 34456 to
  // 34463, so 34464 finds none, while 34456 still resolves to the Space that has no item.
  const Case cases[] = {
      {0, ViewMenuChoice::kNothing, nullptr, -1, 0},
      {33457, ViewMenuChoice::kSwitchProfile, generic, -1, 0},
      {33459, ViewMenuChoice::kSwitchProfile, second, -1, 0},
      {33460, ViewMenuChoice::kNothing, nullptr, -1, 0},  // the list shrank while the menu was open
      {34456, ViewMenuChoice::kRegionProperties, nullptr, 0, 0},
      {34457, ViewMenuChoice::kRegionProperties, nullptr, 1, 0},
      {34464, ViewMenuChoice::kNothing, nullptr, -1, 0},
      {33279, ViewMenuChoice::kCommand, nullptr, -1, 33279},
  };
  // Collected in list order, so that regionIndex is the position which the menu number encodes.
  std::vector<RegionType*> regions;
  for (RegionType* r = arrangementProfile->Regions().First(); r != nullptr; r = arrangementProfile->Regions().Next(r))
    regions.push_back(r);
  for (const Case& c : cases) {
    const ViewMenuChoice choice = ResolveViewMenuChoice(view, c.chosen);
    EXPECT_EQ(choice.kind, c.kind) << c.chosen;
    EXPECT_EQ(choice.profile, c.profile) << c.chosen;
    EXPECT_EQ(choice.region, c.regionIndex < 0 ? nullptr : regions[static_cast<std::size_t>(c.regionIndex)])
        << c.chosen;
    EXPECT_EQ(choice.command, c.command) << c.chosen;
  }
}

TEST_F(LocalMenuBarTest, ANotesEditorListsItsOwnProfilesAndNoFollowingOfTracks) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, notes.get());
  }
  // The object and the profile are set separately: the object decides which profiles suit, the
  // profile which one is checked and whose panes are listed.
  view.SetProfile(notesProfile);
  const std::vector<std::wstring> menu = ViewMenu();
  // "Notes" now has 33458, the number "Arrange" has in an arrangement editor, so a number means
  // something only together with the object shown.
  const std::vector<std::wstring> expected = {L"33456 Editor Profile:", L"grey 33456", L"33457 Generic",
                                              L"33458 Notes",           L"check 33458", L"---",
                                              L"33281 Customize Editor Profile"};
  // The menu may go on after these lines, so only its beginning is compared.
  ASSERT_GE(menu.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(menu[i], expected[i]) << i;
  // The whole menu is searched, which covers both the items and their check marks.
  for (const std::wstring& line : menu) {
    EXPECT_EQ(line.find(L"33277"), std::wstring::npos);
    EXPECT_EQ(line.find(L"33279"), std::wstring::npos);
  }
}

}  // namespace
