/*
 * Exercises the track tag bar, a single toolbar element holding a Tags button and, for each usable
 * tag, a pair of tag button and assign button. The tests define tags on the fixture's arrangement,
 * show the bar, press buttons or call RunCommand, and check tag filters, the tag masks of tracks,
 * undo step names and widgets. The arrangement holds the state and the buttons catch up when
 * queued signals are delivered, so SignalQueue::DeliverPending stands between a change and a look
 * at highlights or widths. Requests to edit the track tags are collected in a list.
 */
#include "regions/toolbar/track_tag_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/events/event.h"
#include "model/tracks/track.h"
#include "regions/toolbar/toolbar_layout.h"
#include "regions/toolbar/track_tag_edits.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/regions/toolbar/toolbar_fixture.h"
#include "tests/support/event_edits.h"

namespace {

using namespace tarvik_test::toolbar_id;

constexpr std::int32_t kTagBar = 65755;

// One tag as a test writes it. With startsGroup true the tag opens a new group; with false it
// belongs to the group of the tag before it.
struct TagRow {
  const wchar_t* name;
  bool startsGroup;
};

// An arrangement with tags and tracks below a toolbar of the tag bar; texts
// measure 6 pixels a character.
class TrackTagBarTest : public tarvik_test::ToolbarTest {
 protected:
  TrackTagBarTest() {
    // Starts from the services the base fixture installed and replaces one callback, so that the
    // text widths stay as they were.
    ToolbarServices services = GetToolbarServices();
    services.editTrackTags = [this](Widget&, Arrangement& edited, int startTag) {
      opened.emplace_back(&edited, startTag);
    };
    SetToolbarServices(std::move(services));
  }

  // Replaces the whole tag list. The count is set first so that each definition has an index to go
  // to; fields other than name and group start keep the defaults of TagDefinition.
  void Tags(const std::vector<TagRow>& rows) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetTagCount(token, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
      arrangement->SetTagDefinition(token, static_cast<int>(i), TagDefinition{rows[i].name, rows[i].startsGroup});
  }
  // Adds a track with the given mask, where bit i stands for tag i, and hands it to the
  // arrangement. A test that needs parent links from the levels calls RebuildTrackStructure
  // afterwards.
  Track& NewTrack(const wchar_t* name, std::uint32_t tags = 0, int level = 0) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* track = new Track(token);
    track->SetName(token, name);
    track->SetLevel(token, level);
    arrangement->AddTrack(token, track, nullptr);
    track->SetTags(token, tags);
    return *track;
  }
  TrackTagBar& Bar() { return ElementOf<TrackTagBar>(kTagBar); }
  TrackTagBar& ShowBar() {
    Show({kTagBar});
    return Bar();
  }
  // The filter flags in tag order, which is also what the lit tag buttons are compared with.
  std::vector<bool> Active() {
    std::vector<bool> active;
    for (int i = 0; i < arrangement->GetTagCount(); ++i) active.push_back(arrangement->GetTagDefinition(i).filter);
    return active;
  }
  // Gives an empty name when the history has no step, so that a check fails with a readable
  // difference instead of reading through null.
  std::wstring LastStepName() {
    const UndoItem* last = arrangement->History().Last();
    return last != nullptr ? last->GetName() : L"";
  }
  // Takes back one step and delivers the signals, so the buttons are up to date when the caller
  // looks at them.
  void Undo() {
    arrangement->History().Undo();
    SignalQueue::DeliverPending();
  }
  std::vector<std::wstring> Menu(int index) {
    RecordingMenuSink sink;
    {
      // The block ends the builder before the log is read, so that anything it appends at its end
      // is included.
      MenuBuilder menu(sink);
      Bar().BuildMenu(menu, index);
    }
    return sink.log;
  }

  // The calls of editTrackTags in order: the arrangement and the tag to start at, which is -1 when
  // the Tags button was pressed.
  std::vector<std::pair<Arrangement*, int>> opened;
};

// Bar-relative face positions, from the spacing unit s, the bar height h
// and the rounding r = h * roundness / 700.
TEST_F(TrackTagBarTest, GroupsShapeTheButtonsAndTheirGaps) {
  Tags({{L"A", true}, {L"B", false}, {L"C", false}, {L"D", true}});
  TrackTagBar& bar = ShowBar();
  ASSERT_EQ(bar.PairCount(), 4);
  const std::int32_t s = ToolbarSpacingUnit();
  const std::int32_t h = MinToolbarHeight() - 2 * s;
  const std::int32_t r = ToolbarButtonPadding(h, ToolbarRoundness());
  // With s = 5 and a height of 31, h is 21 and w is 23, as the cast cuts off 23.1. A label of one
  // letter then gives x = 6 + 23 + 10 = 39.
  const std::int32_t w = static_cast<std::int32_t>(h * 1.1);
  const std::int32_t x = 6 + w + h / 2;
  const std::int32_t tags = r + 24 + h + r;  // "Tags", round: tag 0 starts a group
  EXPECT_EQ(bar.TagsButton().label, L"Tags");
  EXPECT_EQ(bar.TagsButton().faceKind, kFaceRound);
  EXPECT_EQ(bar.TagsButton().GetRect().width, tags);
  struct Expected {
    std::int32_t kind, left, right, width, faceX;
  };
  // The first tag face starts after the margin, the Tags button and a group gap. A, B and C form
  // one group and stand 1 apart, so their faces start 40 apart. C ends the group and D is alone,
  // so both have a rounded right end and are r wider; D starts a gap of s behind C, at a + 80 + 39
  // + r + 5.
  const std::int32_t a = s + tags + s;
  const Expected rows[] = {
      {kFaceFlatRight, w, h / 2, x, a},
      {kFaceFlat, w, h / 2, x, a + x + 1},
      {kFaceFlatLeft, w, r + h / 2, x + r, a + 2 * (x + 1)},
      {kFaceRound, w, r + h / 2, x + r, a + 2 * (x + 1) + x + r + s},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ButtonControl& button = bar.TagButton(i);
    const Expected& row = rows[i];
    EXPECT_EQ(button.faceKind, row.kind);
    EXPECT_EQ(button.contentInsets[0], row.left);
    EXPECT_EQ(button.contentInsets[2], row.right);
    const Rect face = button.GetRect();
    EXPECT_EQ(face.width, row.width);
    EXPECT_EQ(face.x, row.faceX);
    EXPECT_EQ(face.y, s);
    // The assign button lies on the face of its tag button, 3 pixels in from the left and the top.
    // It is 21 - 6 = 15 wide and so ends at 18, inside the left inset of 23.
    const Rect assign = bar.AssignButton(i).GetRect();
    EXPECT_EQ(assign.x, row.faceX + 3);
    EXPECT_EQ(assign.y, s + 3);
    EXPECT_EQ(assign.width, h - 6);
  }
  // Each bracket is a tag button plus one gap: s before A and D, which start groups, and 1 before
  // B and C. The left margin lies outside the slot and no gap follows D, so the sum is 213 + 4r.
  EXPECT_EQ(SlotOf(kTagBar).rect.width, tags + (x + s) + (x + 1) + (x + r + 1) + (x + r + s));
}

// The first tag decides the shape of the Tags button. If it is ungrouped the two are joined, 1
// apart and flat where they meet; if it starts a group, both are round and stand s apart.
TEST_F(TrackTagBarTest, TheTagsButtonJoinsAnUngroupedFirstTag) {
  const std::int32_t s = ToolbarSpacingUnit();
  const std::int32_t h = MinToolbarHeight() - 2 * s;
  const std::int32_t r = ToolbarButtonPadding(h, ToolbarRoundness());
  for (const bool grouped : {false, true}) {
    SCOPED_TRACE(grouped);
    Tags({{L"Only", grouped}});
    TrackTagBar& bar = ShowBar();
    ButtonControl& tags = bar.TagsButton();
    EXPECT_EQ(tags.faceKind, grouped ? kFaceRound : kFaceFlatRight);
    EXPECT_EQ(tags.contentInsets[0], grouped ? 0 : r);
    EXPECT_EQ(bar.TagButton(0).faceKind, grouped ? kFaceRound : kFaceFlatLeft);
    EXPECT_EQ(bar.TagButton(0).GetRect().x - (tags.GetRect().x + tags.GetRect().width), grouped ? s : 1);
  }
}

TEST_F(TrackTagBarTest, WithoutAnArrangementOnlyTheTagsButtonShowsAndNothingHappens) {
  Tags({{L"A", true}});
  Show({kTagBar});
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // The toolbar is shown with an arrangement first and loses it afterwards, so this covers
    // dropping existing pairs as well as having none.
    view.SetObject(token, nullptr);
  }
  SignalQueue::DeliverPending();
  TrackTagBar& bar = Bar();
  const std::int32_t s = ToolbarSpacingUnit();
  const std::int32_t h = MinToolbarHeight() - 2 * s;
  const std::int32_t r = ToolbarButtonPadding(h, ToolbarRoundness());
  EXPECT_EQ(bar.PairCount(), 0);
  EXPECT_EQ(SlotOf(kTagBar).rect.width, r + 24 + h + r);
  // The press is still taken, yet no request goes out, as there is no arrangement to pass along.
  EXPECT_TRUE(Press(bar.TagsButton()));
  EXPECT_TRUE(opened.empty());
  // The menu can be built without an arrangement. The log has the entries first and the grey marks
  // after them, and three of the commands are greyed.
  EXPECT_EQ(Menu(0), (std::vector<std::wstring>{L"1:33438 ", L"1:33439 ", L"1:---", L"1:33434 ", L"1:33435 ",
                                                L"1:33436 ", L"1:---", L"1:33437 ", L"1:grey 33434", L"1:grey 33435",
                                                L"1:grey 33436"}));
  bar.RunCommand(0, TrackTagBar::kCustomize);
  EXPECT_TRUE(opened.empty());
}

// More than the 32 bits of a mask are never used, whatever the count says.
TEST_F(TrackTagBarTest, AtMost32TagsGetButtons) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // A track's mask has bits 0 to 31, so a tag with index 32 would have no place in it.
    arrangement->SetTagCount(token, 40);
  }
  EXPECT_EQ(UsableTagCount(*arrangement), 32);
  EXPECT_EQ(ShowBar().PairCount(), 32);
}

TEST_F(TrackTagBarTest, ClicksActivateWithinTheGroupAndCtrlTogglesAlone) {
  Tags({{L"A", true}, {L"B", false}, {L"C", false}, {L"D", true}});
  TrackTagBar& bar = ShowBar();
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // A and C share a group and are both on, a state that Ctrl clicks can produce. The plain click
    // below has to clear both.
    arrangement->SetTagFilter(token, 0, true);
    arrangement->SetTagFilter(token, 2, true);
  }
  SignalQueue::DeliverPending();
  EXPECT_TRUE(bar.TagButton(0).IsHighlighted()) << "the state follows the arrangement";
  Press(bar.TagButton(1));
  EXPECT_EQ(Active(), (std::vector<bool>{false, true, false, false}));
  // Ctrl switches D on and leaves B as it is.
  Press(bar.TagButton(3), kEventControlClicked, kEventCtrl);
  EXPECT_EQ(Active(), (std::vector<bool>{false, true, false, true}));
  // A second plain click on B turns it off, which leaves its group without an active tag. D, in
  // the other group, is untouched.
  Press(bar.TagButton(1));
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, false, true}));
  SignalQueue::DeliverPending();
  const std::vector<bool> lit{bar.TagButton(0).IsHighlighted(), bar.TagButton(1).IsHighlighted(),
                              bar.TagButton(2).IsHighlighted(), bar.TagButton(3).IsHighlighted()};
  EXPECT_EQ(lit, Active());
  EXPECT_EQ(arrangement->History().Count(), 0) << "showing tags is no edit";
}

TEST_F(TrackTagBarTest, TheAssignButtonFlipsTheTagOnTheTopLevelTrack) {
  Tags({{L"Drums", true}, {L"Loud", true}});
  // Kit carries Loud, bit 1, from the start, so the two assign buttons begin as off and on.
  Track& group = NewTrack(L"Kit", 1u << 1);
  Track& lane = NewTrack(L"Snare", 0, 1);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    group.SetGroupTrack(token, true);
    arrangement->RebuildTrackStructure(token);
    // The focus is on the lane, but the assign buttons read and change its top-level track, Kit.
    arrangement->SetFocusTrack(token, &lane);
  }
  // A lane without a parent would itself be the top-level track and take the tag, so the test
  // stops here if the structure is wrong.
  ASSERT_EQ(lane.GetParent(), &group);
  TrackTagBar& bar = ShowBar();
  SignalQueue::DeliverPending();
  EXPECT_FALSE(bar.AssignButton(0).IsHighlighted());
  EXPECT_TRUE(bar.AssignButton(1).IsHighlighted());
  Press(bar.AssignButton(0));
  // Bit 0 joins bit 1, 0b10 becoming 0b11, while the mask of the focused lane stays 0.
  EXPECT_EQ(group.Properties().tags, 0b11u);
  EXPECT_EQ(lane.Properties().tags, 0u);
  EXPECT_EQ(LastStepName(), L"Assign 'Drums' tag to 'Kit'");
  SignalQueue::DeliverPending();
  EXPECT_TRUE(bar.AssignButton(0).IsHighlighted());
  Undo();
  EXPECT_EQ(group.Properties().tags, 0b10u);
  EXPECT_FALSE(bar.AssignButton(0).IsHighlighted());
}

TEST_F(TrackTagBarTest, SoloMuteAndArmSwitchTheTaggedTracksInOneStep) {
  Tags({{L"Vox", true}});
  Track* tracks[4];
  for (Track*& t : tracks) t = &NewTrack(L"Voice", 1);
  Track& other = NewTrack(L"Bass");
  // One command with the track property it switches, the setter used for the setup and two undo
  // step names: "all" for when the tagged tracks all have the property on and the command resets
  // it, "some" for when at least one has it off.
  struct Case {
    int command;
    bool TrackProperties::*flag;
    void (Track::*set)(LockToken&, bool);
    const wchar_t* all;
    const wchar_t* some;
  };
  const Case cases[] = {
      {TrackTagBar::kSolo, &TrackProperties::solo, &Track::SetSolo, L"Reset solo on all tracks with 'Vox' tag",
       L"Solo all tracks with 'Vox' tag"},
      {TrackTagBar::kMute, &TrackProperties::mute, &Track::SetMute, L"Reset mute on all tracks with 'Vox' tag",
       L"Mute all tracks with 'Vox' tag"},
      {TrackTagBar::kRecordArm, &TrackProperties::recordArm, &Track::SetRecordArm,
       L"Reset record arm on all tracks with 'Vox' tag", L"Record arm all tracks with 'Vox' tag"},
  };
  TrackTagBar& bar = ShowBar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    auto flags = [&] {
      std::vector<bool> on;
      for (Track* t : tracks) on.push_back(t->Properties().*c.flag);
      return on;
    };
    auto setAll = [&](std::vector<bool> on) {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      for (std::size_t i = 0; i < 4; ++i) (tracks[i]->*c.set)(token, on[i]);
      arrangement->RebuildTrackStructure(token);
    };
    // Three of four: the fourth joins them.
    setAll({true, true, false, true});
    bar.RunCommand(0, c.command);
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(LastStepName(), c.some);
    // With all four tracks on, the menu marks the command with a check, which the sink logs as a
    // line of its own.
    const std::vector<std::wstring> menu = Menu(0);
    EXPECT_NE(std::find(menu.begin(), menu.end(), L"1:check " + std::to_wstring(c.command)), menu.end());
    // All four: all four go off together, and come back in one undo.
    bar.RunCommand(0, c.command);
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(LastStepName(), c.all);
    // One undo restores all four tracks, so the command made a single step. Bass lacks the tag and
    // stays off throughout.
    Undo();
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(other.Properties().*c.flag);
    setAll({false, false, false, false});
  }
}

// The edit cursor counts an event without a length only exactly at it, one
// with a length from its start to just before its end; the loop range
// [start, end) the same way.
TEST_F(TrackTagBarTest, AssigningByEventsGivesTheTagToExactlyThoseTracks) {
  Tags({{L"Here", true}});
  Track& sound = NewTrack(L"Sound");
  Track& parameter = NewTrack(L"Parameter");
  // This track has the tag but no event, so it loses the tag in each case: the commands replace
  // the assignment instead of adding to it.
  Track& tagged = NewTrack(L"Tagged", 1);
  auto insert = [&](Event* event) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    tarvik_test::EditEvents(token, *arrangement, [&](EventEditScope& scope) { scope.Insert(event, nullptr); });
  };
  auto* clip = CreateEventOf<SoundEvent>();
  // The clip covers one bar, from kBar up to but not including 2 * kBar. The parameter point has
  // no length and sits at 4 * kBar.
  clip->Init(kBar, kBar, 0, nullptr, &sound);
  insert(clip);
  auto* point = CreateEventOf<ParamEvent>();
  point->Set(4 * kBar, 0, nullptr, &parameter);
  insert(point);
  TrackTagBar& bar = ShowBar();
  auto tagged_ = [&] {
    std::vector<std::uint32_t> masks{sound.Properties().tags, parameter.Properties().tags, tagged.Properties().tags};
    return masks;
  };
  struct Case {
    int command;
    std::int64_t cursor, loopStart, loopEnd;
    // The expected tag masks of Sound, Parameter and Tagged, in this order.
    std::vector<std::uint32_t> masks;
  };
  // The clip counts at kBar and at 2 * kBar - 1, but no longer at 2 * kBar. The loop from 2 to 4
  // bars catches neither event: the clip ends where the loop starts, and the point lies on its
  // excluded end. One unit more on both sides catches both.
  const Case cases[] = {
      {TrackTagBar::kAssignAtCursor, kBar, 0, 0, {1, 0, 0}},
      {TrackTagBar::kAssignAtCursor, 2 * kBar, 0, 0, {0, 0, 0}},
      {TrackTagBar::kAssignAtCursor, 2 * kBar - 1, 0, 0, {1, 0, 0}},
      {TrackTagBar::kAssignAtCursor, 4 * kBar, 0, 0, {0, 1, 0}},
      {TrackTagBar::kAssignInLoopRange, 0, 2 * kBar, 4 * kBar, {0, 0, 0}},
      {TrackTagBar::kAssignInLoopRange, 0, 4 * kBar, 5 * kBar, {0, 1, 0}},
      {TrackTagBar::kAssignInLoopRange, 0, 2 * kBar - 1, 4 * kBar + 1, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " at " << c.cursor << " " << c.loopStart << ".." << c.loopEnd);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      arrangement->playPosition = c.cursor;
      arrangement->SetLoopRange(token, c.loopStart, c.loopEnd);
    }
    bar.RunCommand(0, c.command);
    EXPECT_EQ(tagged_(), c.masks);
    EXPECT_EQ(LastStepName(), c.command == TrackTagBar::kAssignAtCursor
                                  ? L"Assign 'Here' tag with tracks that have events at the edit cursor position"
                                  : L"Assign 'Here' tag with tracks that have events in the loop range");
    // The undo brings the masks back to {0, 0, 1}, so the next case starts from the same state.
    Undo();
    EXPECT_EQ(tagged_(), (std::vector<std::uint32_t>{0, 0, 1}));
  }
}

TEST_F(TrackTagBarTest, TheTagsButtonAndCustomizeOpenTheTrackTags) {
  Tags({{L"A", true}, {L"B", true}});
  TrackTagBar& bar = ShowBar();
  Press(bar.TagsButton());
  bar.RunCommand(1, TrackTagBar::kCustomize);
  // The Tags button passes -1, for no particular tag. The command passes the index of the tag it
  // was run for, here 1.
  EXPECT_EQ(opened, (std::vector<std::pair<Arrangement*, int>>{{arrangement.get(), -1}, {arrangement.get(), 1}}));
}

TEST_F(TrackTagBarTest, NewAndRenamedTagsMakeTheToolbarMeasureTheBarAgain) {
  Tags({{L"A", true}});
  TrackTagBar& bar = ShowBar();
  // Kept as a number, because the slot is laid out again further down.
  const std::int32_t before = SlotOf(kTagBar).rect.width;
  // The new list has both a longer label and one more tag. The bar updates its pairs in place,
  // which is why the reference taken before the change can still be used after delivery.
  Tags({{L"Longer", true}, {L"B", false}});
  SignalQueue::DeliverPending();
  ASSERT_EQ(bar.PairCount(), 2);
  EXPECT_EQ(bar.TagButton(0).label, L"Longer");
  EXPECT_GT(SlotOf(kTagBar).rect.width, before);
  EXPECT_EQ(&Bar(), &bar) << "the element stays";
}

}  // namespace
