/*
 * Checks the toolbar bar that offers one button for each editor profile suiting the shown object:
 * labels, widths, faces, greyed menu commands, and what clicks and commands do. The fixture fills
 * a profile list, puts the bar into the toolbar of the first profile and shows a view on it. The
 * tests address profiles by button index and read the outcome from the list or the view. Pending
 * signals are delivered between steps so that the view and the bar catch up.
 */
#include "regions/toolbar/editor_profile_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup/editor_profile_list.h"
#include "editor/profiles/plain_region_type.h"
#include "editor/view/editor_view_services.h"
#include "gui/windows/menu_builder.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/regions/toolbar/toolbar_fixture.h"

namespace {

using namespace tarvik_test::toolbar_id;

constexpr std::int32_t kProfileBar = 65722;

// Arrangement profiles "One", "Two" and "Three" around a notes profile and a
// generic one; the editor shows "One", whose toolbar holds the bar.
class EditorProfileBarTest : public tarvik_test::ToolbarTest {
 protected:
  // The list has to be filled and published through the services, and the toolbar region inserted
  // into "One", before the view takes that profile, because Bar() finds the element through the
  // view's regions.
  EditorProfileBarTest() {
    one = &Add(L"One", RegionKind::kTracks);
    Add(L"Notes", RegionKind::kNotes);
    two = &Add(L"Two", RegionKind::kTracks);
    Add(L"Generic", RegionKind::kSpace);
    three = &Add(L"Three", RegionKind::kTracks);
    EditorViewServices services;
    services.profiles = &profiles;
    SetEditorViewServices(services);
    ToolbarServices toolbarServices = GetToolbarServices();
    // Answers the confirmation question with whatever the test has put into answer, and keeps the
    // text for checking. The other toolbar services stay as they were read.
    toolbarServices.confirm = [this](Widget&, const std::wstring& question) {
      questions.push_back(question);
      return answer;
    };
    SetToolbarServices(std::move(toolbarServices));
    auto toolbarType = std::make_unique<ToolbarRegionType>();
    toolbarType->elementIds = {kProfileBar};
    one->InsertRegion(std::move(toolbarType), nullptr, false);
    view.SetSize(800, 300);
    view.SetProfile(one);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    SignalQueue::DeliverPending();
  }
  // The view comes from the base fixture and so outlives profiles. It must let go of its profile
  // here, and the services of their pointer to the list, before the list is destroyed.
  ~EditorProfileBarTest() override {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, nullptr);
    }
    view.SetShown(false);
    view.SetProfile(nullptr);
    SetEditorViewServices({});
  }

  EditorProfile& Add(const std::wstring& name, RegionKind kind) {
    // The constructor keeps the addresses of earlier profiles while it appends more, so the list
    // must not move its entries.
    EditorProfile& profile = profiles.Append();
    profile.SetName(name);
    profile.InsertRegion(std::make_unique<PlainRegionType>(kind), nullptr, false);
    profile.ComputeKind();
    return profile;
  }

  EditorProfileBar& Bar() {
    for (const auto& region : view.GetRegions())
      if (auto* pane = dynamic_cast<ToolbarRegion*>(region.get()))
        for (const ToolbarSlot& slot : pane->Slots())
          if (slot.id == kProfileBar) return dynamic_cast<EditorProfileBar&>(*slot.element);
    // A reference cannot be empty, so a failed lookup has to throw after noting the failure.
    ADD_FAILURE() << "no profile bar";
    throw std::runtime_error("no profile bar");
  }
  std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < profiles.Count(); ++i) names.push_back(profiles.At(i).Name());
    return names;
  }
  std::vector<std::wstring> Labels() {
    std::vector<std::wstring> labels;
    for (int j = 0; j < Bar().ShownCount(); ++j) labels.push_back(Bar().Button(j).label);
    return labels;
  }

  EditorProfileList profiles{[] { return std::make_unique<EditorProfile>(); }};
  EditorProfile* one = nullptr;
  EditorProfile* two = nullptr;
  EditorProfile* three = nullptr;
  std::vector<std::wstring> questions;
  bool answer = false;
};

TEST_F(EditorProfileBarTest, ShowsTheSuitingProfilesWithRoundOuterEnds) {
  EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"One", L"Two", L"Three"})) << "no notes or generic profile";
  EditorProfileBar& bar = Bar();
  EXPECT_TRUE(bar.Button(0).IsHighlighted());
  EXPECT_FALSE(bar.Button(1).IsHighlighted());
  EXPECT_EQ(bar.Button(0).faceKind, kFaceFlatRight);
  EXPECT_EQ(bar.Button(1).faceKind, kFaceFlat);
  EXPECT_EQ(bar.Button(2).faceKind, kFaceFlatLeft);
  // Text widths of 6 pixels a character, h and d added to the outer buttons.
  const std::int32_t h = 20, d = h * ToolbarRoundness() / 700;
  // The closing 2 is one pixel for each of the two gaps; without d the sum is 38 + 38 + 50 + 2 =
  // 128.
  EXPECT_EQ(bar.Measure(h), (18 + h + d) + (18 + h) + (30 + h + d) + 2);
  profiles.Remove(two);
  profiles.Remove(three);
  EXPECT_EQ(bar.Measure(h), 18 + h) << "one profile: a single round button";
  EXPECT_EQ(bar.Button(0).faceKind, kFaceRound);
}

TEST_F(EditorProfileBarTest, TheMenuGreysWhatCannotBeDone) {
  struct Case {
    int button;
    std::vector<std::wstring> greyed;
  };
  // Only the end buttons lose a command: the first greys 33432, the last 33433, the middle one
  // nothing.
  for (const Case& c : {Case{0, {L"grey 33432"}}, Case{1, {}}, Case{2, {L"grey 33433"}}}) {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      Bar().BuildMenu(menu, c.button);
    }
    std::vector<std::wstring> greyed;
    for (const std::wstring& line : sink.log)
      if (line.find(L"grey") != std::wstring::npos) greyed.push_back(line.substr(line.find(L':') + 1));
    EXPECT_EQ(greyed, c.greyed) << c.button;
  }
}

TEST_F(EditorProfileBarTest, ClicksSwitchAndTheMenuDuplicatesDeletesAndMoves) {
  EXPECT_TRUE(Press(Bar().Button(0)));
  SignalQueue::DeliverPending();
  EXPECT_EQ(view.Profile(), one) << "the profile in use stays";
  // The index counts buttons, not list entries: button 1 is "Two", third in the list. It lands in
  // front of "One", the shown profile before it, and so passes "Notes" too.
  Bar().RunCommand(view, 1, EditorProfileBar::kMoveLeft);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Two", L"One", L"Notes", L"Generic", L"Three"}));
  SignalQueue::DeliverPending();
  EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"Two", L"One", L"Three"})) << "the toolbar measured the bar again";
  // Moving right jumps over the profiles of other kinds.
  Bar().RunCommand(view, 1, EditorProfileBar::kMoveRight);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Two", L"Notes", L"Generic", L"Three", L"One"}));
  SignalQueue::DeliverPending();
  // The copy keeps its name and lands beside its source, so two entries are called "Two" until one
  // is deleted.
  Bar().RunCommand(view, 0, EditorProfileBar::kDuplicate);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Two", L"Two", L"Notes", L"Generic", L"Three", L"One"}));
  SignalQueue::DeliverPending();
  Bar().RunCommand(view, 0, EditorProfileBar::kDelete);
  SignalQueue::DeliverPending();
  EXPECT_EQ(profiles.Count(), 6u) << "answered No";
  answer = true;
  Bar().RunCommand(view, 0, EditorProfileBar::kDelete);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Two", L"Notes", L"Generic", L"Three", L"One"}));
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0], L"Are you sure you want to delete the 'Two' editor profile?");
  EXPECT_TRUE(Press(Bar().Button(0)));
  SignalQueue::DeliverPending();
  // Compared by name, because the profile that survived the delete may be the copy and not the one
  // that two pointed to.
  EXPECT_EQ(view.Profile()->Name(), L"Two") << "a click switches";
}

}  // namespace
