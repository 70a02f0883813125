/*
 * Drives a mixer strip panel without a window and checks which tracks get strips, where these are
 * placed, how keys and header presses move the focus, and which panel holds a value being edited.
 * The fixture binds one panel to one arrangement. A test creates tracks from a list of nesting
 * levels, sets their flags, rebuilds the track structure and then lays the strips out, in that
 * order, because the layout works from the rebuilt structure. Strips are then looked up by
 * position or by track and compared with the arrangement's own state.
 */
#include "regions/mixer/mixer_strip_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/devices/channel_layout.h"
#include "tests/support/arrangement_fixtures.h"

namespace {

// Windows virtual key codes; a letter's code is its ASCII capital, so 0x4D is M.
constexpr int kLeft = 0x25, kRight = 0x27, kUp = 0x26, kDown = 0x28, kDeleteKey = 0x2E, kM = 0x4D, kR = 0x52, kS = 0x53;
// Separate bits, passed together in the one flags argument of OnKey.
constexpr int kShift = 1, kCtrl = 2, kRepeat = 8;

class MixerStripPanelTest : public tarvik_test::ArrangementTest {
 protected:
  MixerStripPanelTest() { panel.SetArrangement(arrangement); }
  // This body runs before the panel member and then the base class are destroyed, so the panel
  // lets go of the arrangement while both still exist.
  ~MixerStripPanelTest() override { panel.SetArrangement(nullptr); }

  void Rebuild() { arrangement->RebuildTrackStructure(token); }
  // The zoom goes in first because gaps and widths are computed from it. The 400 comes back as the
  // panel's height, which the row tests count from.
  void Layout(double zoom = 1.0, MixerStripPanel::Filter filter = {}) {
    panel.SetZoomFactor(zoom);
    panel.LayoutStrips(token, 400, 100, filter);
  }
  // The shown tracks, left to right.
  std::vector<Track*> Shown() {
    std::vector<Track*> tracks;
    for (std::size_t i = 0; i < panel.StripCount(); ++i) tracks.push_back(panel.Strip(i).GetTrack());
    return tracks;
  }
  // Writes the derived fields directly, so a track can have a meter without any devices. Callers
  // do this after Rebuild and before Layout. Leaving out the last argument also clears the
  // master-chain mark.
  static void Give(Track* track, ChannelLayout layout, bool master = false) {
    track->MutableDerived().outputLayout = layout;
    track->MutableDerived().masterChainMember = master;
  }

  // A group track with two members, the structure rebuilt.
  std::vector<Track*> AddGroupOfTwo() {
    std::vector<Track*> t = AddLevels({0, 1, 1});
    t[0]->SetGroupTrack(token, true);
    Rebuild();
    return t;
  }

  MixerStripPanel panel;
};

TEST_F(MixerStripPanelTest, ChainsGroupsAndHiddenTracksDecideTheStrips) {
  // A group with two children; a track hosting one child (a chain); a
  // hidden track.
  const std::vector<Track*> t = AddLevels({0, 1, 1, 0, 1, 0});
  t[0]->SetGroupTrack(token, true);
  Rebuild();
  // Set after the rebuild, here and again after the second one below; the layout itself reads the
  // flag.
  t[5]->hidden = true;
  Layout();
  EXPECT_EQ(Shown(), (std::vector<Track*>{t[0], t[1], t[2], t[4]}));  // the chain's strip is its last track's
  // The host t[3] is no group track, so it shares one strip with its child, and a lookup by the
  // host finds none.
  EXPECT_EQ(panel.StripOf(*t[3]), nullptr);
  // Hidden child tracks leave the group strip alone, unless every group is
  // shown expanded.
  t[0]->SetChildTracksHidden(token, true);
  Rebuild();
  t[5]->hidden = true;
  Layout();
  // The group drops t[1] and t[2], the flag drops t[5], and the chain is still represented by its
  // end, t[4].
  EXPECT_EQ(Shown(), (std::vector<Track*>{t[0], t[4]}));
  MixerSettings settings;
  settings.stripFlags[kExpandAllGroups] = true;
  panel.SetSettings(settings);
  Layout();
  // t[0], t[1], t[2] and t[4]: expanding the groups does not bring back the hidden t[5]. New
  // settings need only a layout, no rebuild.
  EXPECT_EQ(Shown().size(), 4u);
  // A dock panel shows only the master chain and the bus returns.
  Layout(1.0, {true, true, false});
  // None of these tracks was marked as a bus return or master-chain member, so the filter leaves
  // nothing.
  EXPECT_EQ(panel.StripCount(), 0u);
  EXPECT_EQ(panel.RectRef().width, 3);  // the gap alone
  EXPECT_EQ(panel.Rows().groupHeaderHeight, 0);
  EXPECT_EQ(panel.RectRef().height, 400);
}

TEST_F(MixerStripPanelTest, TheZoomSetsTheGapsAndTheMeterBars) {
  const std::vector<Track*> t = AddLevels({0, 0});
  Rebuild();
  Give(t[0], channel_layout::kStereo, true);
  Give(t[1], 0x600003F);
  struct Case {
    double zoom;
    std::int32_t gap;
  };
  // The values lie on both sides of each step: the gap grows from 1 to 2 at 0.4 and from 2 to 3 at
  // 1.0, with the limit itself belonging to the wider gap.
  for (const Case& c : {Case{0.39, 1}, Case{0.4, 2}, Case{0.99, 2}, Case{1.0, 3}}) {
    Layout(c.zoom);
    ASSERT_EQ(panel.StripCount(), 2u);
    const Rect& first = panel.Strip(0).RectRef();
    EXPECT_EQ(panel.ZoomClass(), c.gap) << c.zoom;
    EXPECT_EQ(first.x, c.gap) << c.zoom;
    // One gap precedes the first strip and one separates neighbours, so x is a running sum of
    // widths and gaps.
    EXPECT_EQ(panel.Strip(1).RectRef().x, first.x + first.width + c.gap) << c.zoom;
  }
  Layout(2.0);
  EXPECT_EQ(panel.Strip(0).BarWidth(), 44);  // trunc(11 x 4 + 0.5)
  EXPECT_EQ(panel.Strip(0).NaturalMeterWidth(), 23);
  // The same 53 enters the preferred width at zoom 1 below: the natural meter width stays put
  // while the bars grow with the zoom.
  EXPECT_EQ(panel.Strip(1).NaturalMeterWidth(), 53);
  // The preferred widths at zoom 1: the meter and two value texts.
  Layout(1.0);
  const MixerMetrics m;
  EXPECT_EQ(panel.Strip(1).PreferredWidth(), 53 + 2 * m.valueTextWidth + 18);
  // Setting the lowest bit makes the width odd. With value texts of 44 the sum is 53 + 88 + 18 =
  // 159, which is odd already; an even sum would gain one pixel.
  EXPECT_EQ(panel.Strip(1).RectRef().width, (53 + 2 * m.valueTextWidth + 18) | 1);
}

TEST_F(MixerStripPanelTest, ASecondLayoutReusesItsStripsAndFewerTracksDeleteTheRest) {
  const std::vector<Track*> t = AddLevels({0, 0, 0});
  Rebuild();
  Layout();
  // The counters run over the panel's whole life, so an unchanged 3 after the next layout proves
  // that no strip was made anew.
  EXPECT_EQ(panel.StripsMade(), 3u);
  Layout();
  EXPECT_EQ(panel.StripsMade(), 3u);
  EXPECT_EQ(panel.StripsDeleted(), 0u);
  t[2]->hidden = true;
  Layout();
  EXPECT_EQ(panel.StripCount(), 2u);
  // The surplus strip is deleted in the layout that no longer needs it, not kept for later.
  EXPECT_EQ(panel.StripsDeleted(), 1u);
}

TEST_F(MixerStripPanelTest, TheRowsShareOneBandAndThePeakHoldTakesAFontHeight) {
  AddLevels({0});
  Rebuild();
  panel.SetSettings(MixerSettings{});  // no latency row
  Layout();
  const MixerStripRows rows = panel.Rows();
  const MixerMetrics m;
  // The fader takes what is left of the 400 pixels below the group header band and the rows above
  // it, less one pixel at the bottom.
  EXPECT_EQ(rows.faderHeight, 400 - rows.groupHeaderHeight - rows.faderTop - 1);
  EXPECT_EQ(panel.Scale().top, rows.faderTop + m.faderCapHeight / 2 + m.spacing);
  const int withPeakHold = panel.Scale().length;
  MixerSettings settings;
  settings.stripFlags[SectionFlag(kShowPeakHold)] = false;
  panel.SetSettings(settings);
  Layout();
  // The scale gains exactly the height that the peak hold text gives up.
  EXPECT_EQ(panel.Scale().length, withPeakHold + m.fontHeight);
  // A band too short for ten pixels has no scale.
  panel.LayoutStrips(token, 0, 30, {});
  // The length drops to zero rather than to a small or negative number.
  EXPECT_EQ(panel.Scale().length, 0);
}

TEST_F(MixerStripPanelTest, KeysMoveAlongTheStripsAndToggleTheFocusTrack) {
  const std::vector<Track*> t = AddLevels({0, 1, 1, 0});
  t[0]->SetGroupTrack(token, true);
  Rebuild();
  arrangement->SetFocusTrack(token, t[1]);
  Layout();
  // The layout alone selects the strip of the focus track; no key or FollowFocusTrack call was
  // needed.
  ASSERT_EQ(panel.SelectedStrip(), panel.StripOf(*t[1]));
  struct Move {
    int key, flags;
    Track* from;
    Track* to;
  };
  // Shift keeps a sideways move from leaving for a shallower strip, while plain arrows cross group
  // borders. Up goes to the parent and Down to the first child.
  const Move moves[] = {
      {kLeft, kShift, t[1], t[1]},  // the group strip is shallower: no move
      {kRight, kShift, t[1], t[2]},
      {kRight, 0, t[2], t[3]},
      {kLeft, 0, t[3], t[2]},
      {kUp, 0, t[2], t[0]},
      {kDown, 0, t[0], t[1]},
  };
  // Each row sets its own starting focus and has the panel follow it, so the rows don't depend on
  // one another.
  for (const Move& move : moves) {
    arrangement->SetFocusTrack(token, move.from);
    panel.FollowFocusTrack();
    // The key counts as taken even in the first row, where the selection stays.
    EXPECT_TRUE(panel.OnKey(move.key, move.flags));
    EXPECT_EQ(panel.SelectedStrip(), panel.StripOf(*move.to)) << move.key << " " << move.flags;
    EXPECT_EQ(arrangement->GetFocusTrack(), move.to);
  }
  arrangement->SetFocusTrack(token, t[3]);
  EXPECT_TRUE(panel.OnKey(kM, 0));
  EXPECT_TRUE(t[3]->Properties().mute);
  EXPECT_FALSE(panel.OnKey(kM, kCtrl));
  // Refusing auto-repeat keeps a held key from switching solo on and off.
  EXPECT_FALSE(panel.OnKey(kS, kRepeat));
  EXPECT_TRUE(panel.OnKey(kS, 0));
  EXPECT_TRUE(t[3]->Properties().solo);
  EXPECT_TRUE(panel.OnKey(kR, 0));
  EXPECT_TRUE(t[3]->Properties().recordArm);
  EXPECT_FALSE(panel.OnKey(0x0D, 0));  // Return without Alt
  EXPECT_TRUE(panel.OnKey(kDeleteKey, 0));
  // Delete removes one track, leaving three of four; t[3] is not used after this.
  EXPECT_EQ(arrangement->GetTrackCount(), 3);
}

TEST_F(MixerStripPanelTest, BBouncesTheFocusChainAndTheMenuKeysNeedAnEditor) {
  constexpr int kApps = 0x5D, kB = 0x42, kC = 0x43, kE = 0x45, kRelease = 0x20;
  const std::vector<Track*> t = AddLevels({0, 0});
  Rebuild();
  arrangement->SetFocusTrack(token, t[1]);
  Layout();
  // E on a track without a plug-in opens nothing, but the key is taken.
  EXPECT_TRUE(panel.OnKey(kE, 0));
  EXPECT_FALSE(panel.OnKey(kE, kCtrl));
  // Neither press of E changed the track list.
  EXPECT_EQ(arrangement->GetTrackCount(), 2);
  // B makes the chain's bounce track, as one step of the history.
  EXPECT_FALSE(panel.OnKey(kB, kRepeat));
  EXPECT_TRUE(panel.OnKey(kB, 0));
  ASSERT_EQ(arrangement->GetTrackCount(), 3);
  EXPECT_NE(t[1]->FindBounceTrack(), nullptr);
  // A single undo takes the bounce track away again, so making it left just one step.
  ASSERT_TRUE(arrangement->History().Undo());
  EXPECT_EQ(arrangement->GetTrackCount(), 2);
  // The copy and the track menu belong to an editor; the panel has none.
  EXPECT_FALSE(panel.OnKey(kC, kCtrl));
  EXPECT_TRUE(panel.OnKey(kApps, 0)) << "the press is taken, the menu waits for the release";
  EXPECT_FALSE(panel.OnKey(kApps, kRelease));
}

// The hold is stored in the track as a pointer to its owner, which is how two panels learn of each
// other.
TEST_F(MixerStripPanelTest, OnlyOnePanelHoldsATrackValueAtATime) {
  const std::vector<Track*> t = AddLevels({0});
  Rebuild();
  MixerStripPanel other;
  EXPECT_TRUE(panel.BeginValueEdit(token, *t[0]));
  EXPECT_EQ(t[0]->valueHoldOwner, &panel);
  EXPECT_FALSE(other.BeginValueEdit(token, *t[0]));
  EXPECT_EQ(other.EditedTrack(), nullptr);
  // A refused edit still leaves the kind at 1, so EditedTrack is what tells whether the hold was
  // obtained.
  EXPECT_EQ(other.EditKind(), 1);
  other.EndValueEdit(token);  // not the owner: the hold stays
  EXPECT_EQ(t[0]->valueHoldOwner, &panel);
  panel.EndValueEdit(token);
  EXPECT_EQ(t[0]->valueHoldOwner, nullptr);
  EXPECT_EQ(panel.EditKind(), 0);
  // The pan edit has its own owner.
  EXPECT_TRUE(other.BeginPanEdit(token, *t[0]));
  EXPECT_FALSE(panel.BeginPanEdit(token, *t[0]));
  // A pan edit held by the other panel does not stop this panel from taking the value.
  EXPECT_TRUE(panel.BeginValueEdit(token, *t[0]));
  // The same call ends a pan edit too. It clears only what the caller owns, so the value hold of
  // the first panel survives.
  other.EndValueEdit(token);
  EXPECT_EQ(t[0]->panEditOwner, nullptr);
  EXPECT_EQ(t[0]->valueHoldOwner, &panel);
  panel.EndValueEdit(token);
}

TEST_F(MixerStripPanelTest, ASurfaceChangeScrollsOnlyWithFollowingOn) {
  const std::vector<Track*> t = AddLevels({0, 0, 0});
  Rebuild();
  Layout();
  std::vector<Rect> scrolled;
  // Records the requested rectangles in place of a scrolling view.
  panel.scrollIntoView = [&](const Rect& r) { scrolled.push_back(r); };
  t[1]->surfaceStrip = 0;
  t[2]->surfaceStrip = 1;
  panel.FollowControlSurface();
  EXPECT_TRUE(scrolled.empty());
  panel.SetFollowControlSurface(true);
  // The call made while following was off scrolled nothing, and this one still finds the change to
  // act on.
  panel.FollowControlSurface();
  ASSERT_EQ(scrolled.size(), 1u);
  const Rect& second = panel.StripOf(*t[1])->Header().RectRef();
  const Rect& third = panel.StripOf(*t[2])->Header().RectRef();
  // One rectangle spans the headers of both surface tracks, from the left edge of the first to the
  // right edge of the last.
  EXPECT_EQ(scrolled[0].x, second.x);
  EXPECT_EQ(scrolled[0].x + scrolled[0].width, third.x + third.width);
  panel.FollowControlSurface();  // nothing changed: no second scroll
  EXPECT_EQ(scrolled.size(), 1u);
}

}  // namespace

namespace {

TEST_F(MixerStripPanelTest, AGroupsHeaderReachesOverItsMembersInEveryLayout) {
  const std::vector<Track*> t = AddGroupOfTwo();
  // The second pass lays out strips that already exist, so a header widened in the first must come
  // out the same again.
  for (int pass = 0; pass < 2; ++pass) {
    Layout();
    const Rect& group = panel.StripOf(*t[0])->Header().RectRef();
    const Rect& last = panel.StripOf(*t[2])->RectRef();
    EXPECT_EQ(group.x + group.width, last.x + last.width) << "layout " << pass + 1;
    EXPECT_LT(group.y, panel.StripOf(*t[1])->Header().RectRef().y) << "layout " << pass + 1;
  }
}

}  // namespace

namespace {

TEST_F(MixerStripPanelTest, TheCollapseButtonFoldsAGroupAndWithCtrlHidesItsMembers) {
  const std::vector<Track*> t = AddGroupOfTwo();
  Layout();
  // This reference is used across several layouts, which holds only because a layout reuses the
  // strips it has.
  MixerStripHeader& header = panel.StripOf(*t[0])->Header();
  ASSERT_TRUE(header.ShowsCollapseButton());
  const auto click = [&](std::uint32_t flags) {
    WidgetEvent event;
    event.code = kEventControlClicked;
    // The header recognises the clicked control by its address, so the event carries a pointer to
    // the button.
    event.data1 = reinterpret_cast<std::uintptr_t>(&header.CollapseButton());
    event.flags = flags;
    EXPECT_TRUE(header.HandleEvent(event));
  };
  // Faces are compared by bitmap address, so unfolding must bring back the very same bitmap.
  const Bitmap* open = header.CollapseButton().image;
  ASSERT_NE(open, nullptr);
  click(0);
  EXPECT_TRUE(t[0]->Properties().childTracksCollapsed);
  // Folding changes the track structure, so it is rebuilt before the layout that updates the
  // button.
  arrangement->RebuildTrackStructure(token);
  Layout();
  EXPECT_NE(header.CollapseButton().image, open) << "a folded group's button shows another face";
  click(0);
  EXPECT_FALSE(t[0]->Properties().childTracksCollapsed);
  arrangement->RebuildTrackStructure(token);
  Layout();
  EXPECT_EQ(header.CollapseButton().image, open);
  const bool hidden = t[0]->Properties().childTracksHidden;
  click(kEventCtrl);
  EXPECT_NE(t[0]->Properties().childTracksHidden, hidden) << "Ctrl hides or shows the members";
  EXPECT_FALSE(t[0]->Properties().childTracksCollapsed);
}

}  // namespace

namespace {

// A press on a member's header focuses that member, not the strip below
// the pointer, and a right press does the same.
TEST_F(MixerStripPanelTest, AHeaderPressFocusesItsTrackAndSelectsItsStrip) {
  const std::vector<Track*> t = AddGroupOfTwo();
  Layout();
  for (const std::uint32_t code : {kEventLeftButton, kEventRightButton}) {
    // Every press targets a different track from the one before, also across the two button codes,
    // so a press that did nothing would be noticed.
    for (Track* track : {t[0], t[2], t[1]}) {
      MixerStrip& strip = *panel.StripOf(*track);
      WidgetEvent press;
      press.code = code;
      press.x = strip.Header().RectRef().width - 2;  // over a member's column for the group
      press.y = 1;
      EXPECT_TRUE(code == kEventLeftButton ? strip.Header().OnLeftDown(press) : strip.Header().OnRightDown(press));
      EXPECT_EQ(arrangement->GetFocusTrack(), track);
      EXPECT_EQ(panel.SelectedStrip(), &strip);
    }
  }
}

}  // namespace
