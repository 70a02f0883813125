// The Mixer pane in an editor view: a double click on its title bar
// minimizes it to the title over an animation driven by the heartbeat and
// an injected clock, and a pane hidden while animating ends at its target;
// the options menu and toggles switch the strip flags; Ctrl+Alt+wheel
// zooms around the strip under the pointer.
#include "regions/mixer/mixer_region.h"

#include <gtest/gtest.h>

#include "core/catalogue/text_catalogue.h"
#include "editor/profiles/mixer_region_type.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/widgets/widget_event.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_options.h"
#include "regions/mixer/mixer_regions.h"
#include "regions/mixer/mixer_zoom_slider.h"
#include "regions/rack/rack_view.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/regions/basic/region_view_fixture.h"

namespace {

// An editor view with a Tracks pane above a Mixer pane, 600 by 700 pixels. The fixture owns the
// heartbeat and the clock, so an animation moves only when a test calls Tick, and no test waits
// for real time.
class MixerRegionTest : public tarvik_test::RegionViewTest {
 protected:
  // The pane's registration, the services and the tracks are in place before Build makes the
  // panes. The services hold pointers to members of this fixture and a function that captures it,
  // so they may not outlive it.
  MixerRegionTest() {
    RegisterMixerRegion({});
    TimelineServices services;
    services.heartbeat = &heartbeat;
    services.colors = &colors;
    services.colorsChanged = &colorsChanged;
    services.nowMs = [this] { return now; };
    // A fixed button size makes the layout numbers below exact: with a spacing of 5 on both sides
    // the button column takes 5 + 21 + 5 = 31 pixels.
    services.buttonSize = [] { return 21; };
    SetTimelineServices(std::move(services));
    {
      // The block gives the exclusive lock back before Build runs.
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      for (int i = 0; i < kTracks; ++i) arrangement->AddTrack(token, new Track(token), nullptr);
      arrangement->RebuildTrackStructure(token);
    }
    Build({RegionKind::kTracks, RegionKind::kMixer}, 600, 700);
  }
  // The view is hidden while the services are still there. The services are then emptied before
  // the heartbeat, colours and clock they point to are destroyed, and the registration is replaced
  // by an empty one so that later tests do not inherit it.
  ~MixerRegionTest() override {
    view.SetShown(false);
    SetTimelineServices({});
    RegisterRegionView(RegionKind::kMixer, {});
  }

  MixerRegion& Mixer() { return PaneAt<MixerRegion>(1); }
  // The cast holds because pane 1 was built as the Mixer, whose descriptor is a MixerRegionType.
  MixerRegionType& Settings() { return static_cast<MixerRegionType&>(*Mixer().Descriptor()); }
  // The point is in the pane's own coordinates: y 4 lies within the 16 pixels of the title.
  void DoubleClickTitle() {
    WidgetEvent event;
    event.x = 100;
    event.y = 4;
    event.flags = kEventDoubleClick;
    EXPECT_TRUE(Mixer().OnLeftDown(event));
  }
  // The clock moves before the beat, so a handler of the beat reads the new time. One call is one
  // beat however long the step, and signals queued by it are delivered before the checks.
  void Tick(std::uint32_t ms) {
    now += ms;
    heartbeat.Emit();
    SignalQueue::DeliverPending();
  }

  // Delivers the queued signals first, as they may change what the layout depends on, then lays
  // out a shown pane at once.
  void Settle() {
    SignalQueue::DeliverPending();
    if (Mixer().IsShown()) Mixer().Rebuild();
  }
  // The strip at x of the main pane's viewport and the place of x in it.
  std::pair<Track*, double> StripAt(int viewportX) {
    MixerStripPanel& panel = Mixer().MainPanel();
    // Strip rectangles are in the panel's coordinates, so the scroll offset is added: viewport x
    // 300 at an offset of 100 is panel x 400.
    const int x = viewportX + Mixer().MainPane().ScrollOffset().x;
    for (std::size_t i = 0; i < panel.StripCount(); ++i) {
      const Rect& r = panel.Strip(i).RectRef();
      // The left edge belongs to the strip and the right one does not, so the place runs from 0 to
      // just under 1. An x that no strip covers gives a null track, which callers must check.
      if (x >= r.x && x < r.x + r.width) return {panel.Strip(i).GetTrack(), double(x - r.x) / r.width};
    }
    return {nullptr, 0.0};
  }

  // Enough strips to be wider than the viewport, which the scrolling and zooming tests rely on.
  static constexpr int kTracks = 24;
  Signal heartbeat;
  ColorSetup colors;
  Signal colorsChanged;
  std::uint32_t now = 10000;
};

TEST_F(MixerRegionTest, ADoubleClickOnTheTitleMinimizesOverHalfASecondAndAnotherRestores) {
  ASSERT_EQ(Mixer().RectRef().height, 400);
  ASSERT_EQ(Mixer().TitleHeight(), 16);
  DoubleClickTitle();
  EXPECT_TRUE(Mixer().IsAnimating());
  // The way is 400 - 16 = 384 pixels. At 250 ms it is still under way; the next beat comes at 550
  // ms, past the end, and has to land on exactly 16.
  Tick(250);
  EXPECT_TRUE(Mixer().IsAnimating()) << "384 pixels take 500 ms";
  Tick(300);
  EXPECT_FALSE(Mixer().IsAnimating());
  EXPECT_EQ(Mixer().RectRef().height, 16);
  EXPECT_TRUE(Mixer().IsMinimized());
  EXPECT_TRUE(Settings().settings.lastMinimized);
  EXPECT_EQ(PaneAt<Region>(0).RectRef().height, 700 - 16) << "the Tracks pane takes the room";

  DoubleClickTitle();
  Tick(600);
  EXPECT_EQ(Mixer().RectRef().height, 400);
  EXPECT_FALSE(Settings().settings.lastMinimized);
  // The height to return to is the one from before the minimizing, not the 16 pixels of the title.
  EXPECT_EQ(Settings().settings.lastNormalHeight, 400);
}

TEST_F(MixerRegionTest, HidingThePaneWhileItAnimatesEndsAtTheTarget) {
  DoubleClickTitle();
  Tick(100);
  ASSERT_TRUE(Mixer().IsAnimating());
  // Only 100 of the 500 ms have passed. The pane is told directly that it is hidden and must
  // finish by itself, since no further beat comes before the checks.
  Mixer().OnShown(false);
  EXPECT_FALSE(Mixer().IsAnimating());
  EXPECT_TRUE(Mixer().IsMinimized());
  Mixer().OnShown(true);
  DoubleClickTitle();
  EXPECT_TRUE(Mixer().IsAnimating()) << "not stuck: the next toggle animates again";
}

TEST_F(MixerRegionTest, DraggingTheTitleMovesTheBoundaryAndARightPressPutsItBack) {
  // The pointer at an editor y: the mouse events reach the pane in its own
  // coordinates, which move with it.
  const auto at = [&](int editorY) {
    WidgetEvent event;
    event.x = 100;
    // The pane's y is read at each call, so an event has to be made after the one before it was
    // handled. Editor y 304 is 4 in a pane at 300, and 688 is 4 again once the pane has moved down
    // to 684.
    event.y = editorY - Mixer().RectRef().y;
    return event;
  };
  ASSERT_EQ(Mixer().RectRef().y, 300);
  WidgetEvent press = at(304);
  EXPECT_TRUE(Mixer().OnLeftDown(press));
  EXPECT_TRUE(Mixer().IsTitlePressed());
  // The pane is 400 high, so 384 pixels down leave just the 16 of the title.
  WidgetEvent down = at(304 + 384);
  EXPECT_TRUE(Mixer().OnMouseMove(down));
  EXPECT_EQ(Mixer().RectRef().height, 16) << "only the title is left";
  EXPECT_TRUE(Mixer().IsMinimized());
  EXPECT_TRUE(Settings().settings.lastMinimized);
  WidgetEvent right = at(688);
  // No left release comes before this: the right press ends the drag by itself and has to restore
  // the height, the minimized state and the descriptor's flag together.
  EXPECT_TRUE(Mixer().OnRightDown(right));
  EXPECT_FALSE(Mixer().IsTitlePressed());
  EXPECT_EQ(Mixer().RectRef().y, 300);
  EXPECT_EQ(Mixer().RectRef().height, 400);
  EXPECT_FALSE(Mixer().IsMinimized());
  EXPECT_FALSE(Settings().settings.lastMinimized);

  // Up by 100 and released: a taller pane, its normal height kept.
  press = at(304);
  EXPECT_TRUE(Mixer().OnLeftDown(press));
  WidgetEvent up = at(204);
  EXPECT_TRUE(Mixer().OnMouseMove(up));
  // The pane now starts at 200, so the release is again at y 4 of the title.
  WidgetEvent release = at(204);
  EXPECT_TRUE(Mixer().OnLeftUp(release));
  Settle();
  EXPECT_EQ(Mixer().RectRef().height, 500);
  EXPECT_FALSE(Mixer().IsMinimized());
  EXPECT_EQ(Settings().settings.lastNormalHeight, 500);
}

TEST_F(MixerRegionTest, ThePaneTakesTheFocusUnlessOnlyTheTitleShowsAndTabPassesItOn) {
  EXPECT_TRUE(Mixer().TakeFocus());
  EXPECT_TRUE(Mixer().OnKey(0x09, 0)) << "Tab is the pane's to pass on";
  EXPECT_FALSE(Mixer().OnKey(0x09, kKeyCtrl)) << "Ctrl+Tab is the window's";
  // The clock goes 600 ms on, past the 500 ms of the animation, so the focus is refused in the
  // final state and not midway.
  DoubleClickTitle();
  Tick(600);
  ASSERT_EQ(Mixer().RectRef().height, 16);
  EXPECT_FALSE(Mixer().TakeFocus()) << "a minimized pane lets the focus go by";
}

TEST_F(MixerRegionTest, F8FocusesThePaneThenMinimizesAndRestoresIt) {
  view.SetChainFocused(true);  // the window has the keyboard focus
  EXPECT_TRUE(Mixer().TakeFocusOrExpand());
  EXPECT_FALSE(Mixer().IsMinimized()) << "the first press only takes the focus";
  // The next call minimizes only a focused pane, so the steps below depend on this.
  ASSERT_TRUE(Mixer().IsFocused());
  EXPECT_TRUE(Mixer().TakeFocusOrExpand());
  Tick(600);
  EXPECT_EQ(Mixer().RectRef().height, 16) << "with the focus it folds to its title";
  EXPECT_TRUE(Mixer().TakeFocusOrExpand());
  Tick(600);
  EXPECT_GT(Mixer().RectRef().height, 16) << "and opens again";
}

TEST_F(MixerRegionTest, TheOptionsMenuListsTheSectionsThenTheMinimizeSwitchesCheckedWhileOn) {
  // All flags start off. Sections reach their flag through SectionFlag, while the minimize
  // switches are used as indexes directly.
  MixerStripFlags flags{};
  flags[SectionFlag(kShowChain)] = true;
  flags[kMinimizeMidiTracks] = true;
  TextCatalogue texts;
  texts.LoadDefaults();
  // The catalogue is a local reached through a global pointer, so the pointer is cleared at the
  // end of the test.
  SetTextCatalogue(&texts);
  RecordingMenuSink sink;
  {
    // The builder's block ends before the log is read, so whatever it still writes when destroyed
    // is in the log.
    MenuBuilder menu(sink);
    BuildMixerOptionsMenu(menu, flags);
  }
  std::vector<std::wstring> expected;
  // Expected are the 12 sections 33305 to 33316, a separator and the 4 switches 33301 to 33304,
  // which also gives the 16 check lines.
  for (int id = 33305; id <= 33316; ++id)
    expected.push_back(L"1:" + std::to_wstring(id) + L" " + GetText(static_cast<std::uint32_t>(id)));
  expected.push_back(L"1:---");
  for (int id = 33301; id <= 33304; ++id)
    expected.push_back(L"1:" + std::to_wstring(id) + L" " + GetText(static_cast<std::uint32_t>(id)));
  std::vector<std::wstring> items, checks;
  // The text "check " is also part of "uncheck ", so both kinds of line go to checks and the rest
  // to items, each list keeping its order.
  for (const std::wstring& line : sink.log)
    (line.find(L"check ") != std::wstring::npos ? checks : items).push_back(line);
  EXPECT_EQ(items, expected);
  EXPECT_EQ(GetText(33306), L"Show Effect Chain");
  ASSERT_EQ(checks.size(), 16u);
  for (const std::wstring& line : checks) {
    // The two flags set above belong to 33306, the chain section, and 33302, the MIDI switch;
    // every other line has to be an uncheck.
    const bool on = line == L"1:check 33306" || line == L"1:check 33302";
    EXPECT_EQ(line.find(L"uncheck") == std::wstring::npos, on) << line;
  }
  SetTextCatalogue(nullptr);
}

TEST_F(MixerRegionTest, OptionCommandsAndTogglesSwitchTheirFlagInThePanelAndTheDescriptor) {
  struct Case {
    int command;
    MixerStripFlag flag;
  };
  for (const Case& c : {Case{33301, kMinimizeAudioTracks}, Case{33304, kExpandAllGroups},
                        Case{33306, MixerStripFlag(SectionFlag(kShowChain))},
                        Case{33316, MixerStripFlag(SectionFlag(kShowLatency))}}) {
    // The state is read before the command and compared after Settle, so the case holds whatever
    // the flag's default is. The descriptor and the panel keep their own copies, and both have to
    // switch.
    const bool was = Settings().settings.stripFlags[c.flag];
    EXPECT_TRUE(Mixer().HandleCommand(c.command));
    Settle();
    EXPECT_NE(Settings().settings.stripFlags[c.flag], was) << c.command;
    EXPECT_NE(Mixer().MainPanel().Flag(c.flag), was) << c.command;
  }
  const MixerStripFlags before = Settings().settings.stripFlags;
  // The ids just outside 33301 to 33316 must be refused and leave all flags alone.
  EXPECT_FALSE(Mixer().HandleCommand(33300));
  EXPECT_FALSE(Mixer().HandleCommand(33317));
  EXPECT_EQ(Settings().settings.stripFlags, before);

  // "Fx" (the second toggle) shows the chain section's state and switches it.
  ButtonControl& fx = Mixer().ColumnButtons().Toggle(1);
  const bool chain = Settings().settings.Shows(kShowChain);
  EXPECT_EQ(fx.IsHighlighted(), chain);
  // The event names its button by address in the last field, which is how the pane tells the
  // toggles apart.
  WidgetEvent press{kEventControlPressed, 0, 0, 0, reinterpret_cast<std::uintptr_t>(&fx)};
  EXPECT_TRUE(Mixer().HandleEvent(press));
  EXPECT_EQ(Settings().settings.Shows(kShowChain), chain) << "a press alone changes nothing";
  WidgetEvent click{kEventControlClicked, 0, 0, 0, reinterpret_cast<std::uintptr_t>(&fx)};
  EXPECT_TRUE(Mixer().HandleEvent(click));
  Settle();
  EXPECT_NE(Settings().settings.Shows(kShowChain), chain);
  EXPECT_NE(fx.IsHighlighted(), chain);
}

TEST_F(MixerRegionTest, TheColumnHoldsTheOptionsButtonTheToggleGroupAndTheSliderBelow) {
  MixerColumnButtons& column = Mixer().ColumnButtons();
  // B 21, S 5, K 0, H0 24, title 16.
  EXPECT_EQ(column.Options().GetRect(), (Rect{5, 21, 21, 21}));
  // The first toggle starts at 47: the title of 16, a spacing of 5, the options button of 21 and
  // another 5. Each toggle is 24 high with a gap of 1, hence the step of 25.
  int y = 16 + 5 + 21 + 5;
  for (std::size_t i = 0; i < MixerColumnButtons::kToggleCount; ++i) {
    EXPECT_EQ(column.Toggle(i).GetRect(), (Rect{5, y, 21, 24})) << i;
    y += 25;
  }
  // After the loop y includes a gap below the last toggle; that pixel is taken off before the
  // spacing of 5 is added.
  EXPECT_EQ(Mixer().ZoomSlider().RectRef().y, y - 1 + 5);
}

TEST_F(MixerRegionTest, CtrlAltWheelZoomsAroundTheStripUnderThePointer) {
  MixerStripPanel& panel = Mixer().MainPanel();
  const int pointer = 300;
  const auto [track, place] = StripAt(pointer);
  ASSERT_NE(track, nullptr);

  // Without both modifiers the pane takes the wheel and changes nothing.
  const Rect& area = Mixer().MainPane().RectRef();
  // This event goes to the pane and so is in the pane's coordinates, with Ctrl alone held.
  WidgetEvent plain{kEventWheel, kEventCtrl, area.x + pointer, area.y + 50};
  plain.data2 = 3;
  EXPECT_TRUE(Mixer().OnWheel(plain));
  EXPECT_EQ(panel.ZoomFactor(), 1.0);

  // This one goes straight to the panel, whose coordinates scroll, so the offset is added to the
  // pointer.
  WidgetEvent wheel{kEventWheel, kEventCtrl | kEventAlt, pointer + Mixer().MainPane().ScrollOffset().x, 50};
  wheel.data2 = 4;
  EXPECT_TRUE(panel.OnWheel(wheel));
  // Four notches amount to a step of 0.2, or 0.05 a notch.
  const double zoom = MixerZoomAfterFractionStep(1.0, 0.2);
  EXPECT_GT(zoom, 1.0);
  EXPECT_EQ(panel.ZoomFactor(), zoom);
  EXPECT_EQ(Settings().settings.zoomFactor, zoom);
  EXPECT_GT(Mixer().MainPane().ScrollOffset().x, 0);
  const auto [after, placeAfter] = StripAt(pointer);
  EXPECT_EQ(after, track);
  // A tenth of a strip is allowed because strips and scroll offset sit on whole pixels.
  EXPECT_NEAR(placeAfter, place, 0.1);

  // The wheel's steps stop at the ends of the zoom.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(panel.OnWheel(wheel));
  EXPECT_EQ(panel.ZoomFactor(), 3.0);
  // Forty notches at 0.05 each are a step of 2 in a single event, far past the lower end, so the
  // result has to be held at 0.2.
  wheel.data2 = -40;
  EXPECT_TRUE(panel.OnWheel(wheel));
  EXPECT_EQ(panel.ZoomFactor(), 0.2);
}

TEST_F(MixerRegionTest, TheViewToolsSlideAndZoomTheStripsAndARightPressPutsThemBack) {
  const Rect& area = Mixer().MainPane().RectRef();
  const auto mouse = [&](int viewportX) {
    WidgetEvent event;
    event.x = area.x + viewportX;
    event.y = area.y + 60;
    return event;
  };
  ASSERT_EQ(Mixer().MainPane().ScrollOffset().x, 0);
  view.SetTool(6);
  EXPECT_TRUE(Mixer().InterceptsHitTest({area.x + 10, area.y + 10})) << "the slide tool takes the strips' mouse";
  WidgetEvent press = mouse(400);
  EXPECT_TRUE(Mixer().OnLeftDown(press));
  // The pointer goes 100 pixels left, from 400 to 300, so the offset grows from 0 to 100.
  WidgetEvent move = mouse(300);
  EXPECT_TRUE(Mixer().OnMouseMove(move));
  EXPECT_EQ(Mixer().MainPane().ScrollOffset().x, 100) << "the strips follow the pointer";
  EXPECT_TRUE(Mixer().OnLeftUp(move));
  EXPECT_FALSE(Mixer().IsViewDragging());

  view.SetTool(7);
  const auto [track, place] = StripAt(250);
  press = mouse(250);
  EXPECT_TRUE(Mixer().OnLeftDown(press));
  // Forty pixels to the left make the same step of 0.2 as four wheel notches, so a pixel counts
  // 0.005.
  move = mouse(210);
  EXPECT_TRUE(Mixer().OnMouseMove(move));
  EXPECT_EQ(Mixer().MainPanel().ZoomFactor(), MixerZoomAfterFractionStep(1.0, 0.2)) << "leftward widens";
  const auto [after, placeAfter] = StripAt(250);
  EXPECT_EQ(after, track) << "the pressed strip stays under the press";
  EXPECT_NEAR(placeAfter, place, 0.1);
  WidgetEvent right = mouse(210);
  // The right press restores the state at the press of this drag: a zoom of 1 and the offset of
  // 100 left by the slide, not the 0 from before it.
  EXPECT_TRUE(Mixer().OnRightDown(right));
  EXPECT_EQ(Mixer().MainPanel().ZoomFactor(), 1.0);
  EXPECT_EQ(Settings().settings.zoomFactor, 1.0);
  EXPECT_EQ(Mixer().MainPane().ScrollOffset().x, 100);

  view.SetTool(1);
  EXPECT_FALSE(Mixer().InterceptsHitTest({area.x + 10, area.y + 10}));
}

TEST_F(MixerRegionTest, TheFocusTracksStripIsSelectedAndScrolledIntoViewAnimated) {
  std::vector<Track*> tracks;
  for (Track* t = arrangement->FirstTrack(); t != nullptr; t = arrangement->NextTrack(t)) tracks.push_back(t);
  MixerStripPanel& panel = Mixer().MainPanel();
  const int width = Mixer().MainPane().Viewport().RectRef().width;
  ASSERT_GT(panel.RectRef().width, width);
  // The order last, middle, first makes the strips scroll to the far right, then back in two
  // steps, so both directions are covered.
  for (Track* focus : {tracks.back(), tracks[tracks.size() / 2], tracks.front()}) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      arrangement->SetFocusTrack(token, focus);
    }
    // Delivered after the lock's block has ended; only then does the panel learn of the new focus
    // track.
    SignalQueue::DeliverPending();
    const MixerStrip* strip = panel.StripOf(*focus);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(panel.SelectedStrip(), strip);
    // The strips glide there over the heartbeats of the scroll animation.
    Tick(25);
    const int early = Mixer().MainPane().ScrollOffset().x;
    // Forty beats of 25 ms give the scroll a full second to come to rest before the strip's place
    // is checked.
    for (int i = 0; i < 40; ++i) Tick(25);
    // Checked for the last track only: its scroll runs rightwards from 0, so an early offset is a
    // smaller one.
    if (focus == tracks.back()) EXPECT_LT(early, Mixer().MainPane().ScrollOffset().x) << "not there at once";
    const int left = strip->RectRef().x - Mixer().MainPane().ScrollOffset().x;
    EXPECT_GE(left, 0);
    EXPECT_LE(left + strip->RectRef().width, width);
  }
  EXPECT_EQ(Mixer().MainPane().ScrollOffset().x, 0) << "the first strip and its gap from the left";
}

TEST_F(MixerRegionTest, DocksNeedAThirdOfAtLeast101PixelsAndTakeTheirStripsFromTheMainPanel) {
  Settings().settings.masterDockMode = MixerDockMode::kLeft;
  Settings().settings.busDockMode = MixerDockMode::kRight;
  const std::vector<Track*> tracks = [&] {
    std::vector<Track*> all;
    for (Track* t = arrangement->FirstTrack(); t != nullptr; t = arrangement->NextTrack(t)) all.push_back(t);
    return all;
  }();
  Track* master = tracks[0];
  Track* bus = tracks[1];
  // The derived flags that send a track to a dock are written directly, so the test needs no real
  // master or bus routing.
  master->MutableDerived().masterChainMember = true;
  bus->MutableDerived().busChain = true;
  struct Case {
    int width;
    bool docks;
  };
  // B 21, S 5: the third is (width - 31 - 10) / 3.
  for (const Case& c : {Case{340, false}, Case{344, true}}) {
    // At 340 the third is 299 / 3, just under 100, so no dock shows; at 344 it is 303 / 3 = 101,
    // the least that is enough.
    Mixer().SetSize(c.width, 400);
    Mixer().Rebuild();
    EXPECT_EQ(Mixer().MasterDock().Shown(), c.docks) << c.width;
    EXPECT_EQ(Mixer().BusDock().Shown(), c.docks) << c.width;
    // A docked track must be missing from the main panel, and without docks it must be there, so
    // no strip shows twice or gets lost.
    EXPECT_EQ(Mixer().MainPanel().StripOf(*master) == nullptr, c.docks) << c.width;
    EXPECT_EQ(Mixer().MainPanel().StripOf(*bus) == nullptr, c.docks) << c.width;
    if (!c.docks) {
      EXPECT_EQ(Mixer().MainPane().RectRef().x, 31);
      continue;
    }
    const Rect& left = Mixer().MasterDock().Pane()->RectRef();
    const Rect& right = Mixer().BusDock().Pane()->RectRef();
    const Rect& main = Mixer().MainPane().RectRef();
    EXPECT_NE(Mixer().MasterDock().Panel()->StripOf(*master), nullptr);
    EXPECT_NE(Mixer().BusDock().Panel()->StripOf(*bus), nullptr);
    EXPECT_EQ(left.x, 31);
    EXPECT_LE(left.width, 101);
    // From left to right: the button column of 31, the master dock, 5, the main strips, 5, and the
    // bus dock ending at the pane's width of 344.
    EXPECT_EQ(main.x, left.x + left.width + 5) << "the main strips lie a spacing beside each dock";
    EXPECT_EQ(right.x + right.width, 344);
    EXPECT_EQ(main.x + main.width + 5, right.x);
  }
  // An options command reaches the docks too.
  const bool chain = Settings().settings.Shows(kShowChain);
  EXPECT_TRUE(Mixer().HandleCommand(33306));
  // The docks are looked up again after the rebuild and must show the opposite of the state read
  // before the command.
  Mixer().Rebuild();
  EXPECT_EQ(Mixer().MasterDock().Panel()->Shows(kShowChain), !chain);
  EXPECT_EQ(Mixer().BusDock().Panel()->Shows(kShowChain), !chain);
}

}  // namespace

namespace {

TEST_F(MixerRegionTest, AFocusedPaneShownAsItsTitleHandsTheFocusOnAndTheApplicationKeyToggles) {
  view.SetChainFocused(true);  // as the window's focus makes it
  // The focus is first put on the other pane, so that the Mixer really gains it below and has
  // something to hand on.
  PaneAt<Region>(0).SetFocus();
  ASSERT_FALSE(Mixer().IsFocused());
  ASSERT_TRUE(Mixer().TakeFocus());
  ASSERT_TRUE(Mixer().IsFocused());
  // Minimized, the pane offers the focus to the pane above it; when that
  // takes none (a plain pane where no Tracks pane is registered), the
  // editor gets it.
  DoubleClickTitle();
  Tick(600);
  Settle();
  ASSERT_TRUE(Mixer().IsMinimized());
  EXPECT_FALSE(Mixer().IsFocused());
  EXPECT_TRUE(view.IsFocused());
  // Either outcome of the hand-over is accepted, as long as the focus is not left in the Mixer.
  EXPECT_TRUE(view.FocusChild() == nullptr || view.FocusChild() == &PaneAt<Region>(0));

  // The application key: a minimized pane is restored, a restored one
  // takes the focus, a focused one is minimized.
  EXPECT_TRUE(Mixer().TakeFocusOrExpand());
  Tick(600);
  Settle();
  EXPECT_FALSE(Mixer().IsMinimized());
  // A restored pane may or may not already have the focus. The extra call is made only without it,
  // because on a focused pane it would minimize again.
  if (!Mixer().IsFocused()) {
    EXPECT_TRUE(Mixer().TakeFocusOrExpand());
    EXPECT_FALSE(Mixer().IsMinimized());
  }
  EXPECT_TRUE(Mixer().IsFocused());
  EXPECT_TRUE(Mixer().TakeFocusOrExpand());
  Tick(600);
  EXPECT_TRUE(Mixer().IsMinimized());
}

}  // namespace

namespace {

// The strips follow a change of the colour setup while the pane is shown.
TEST_F(MixerRegionTest, AChangedColourSetupRecoloursTheStripsWhileThePaneIsShown) {
  Settle();
  MixerStripPanel& panel = Mixer().MainPanel();
  ASSERT_GT(panel.StripCount(), 0u);
  MixerStrip& strip = panel.Strip(0);
  Track& track = *strip.GetTrack();
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // The track gets a colour of its own, and the structure is rebuilt under the same lock before
    // the strip's first colour is noted.
    track.SetColor(token, true, 0x2040C0);
    arrangement->RebuildTrackStructure(token);
  }
  Settle();
  const ColorValue before = strip.Background();
  // The services point at this same object, so the pane sees the new value at once, but it
  // recolours only when the signal tells it to.
  colors.TrackHeaderColorOpacity = 100;
  colorsChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_NE(strip.Background(), before);
  EXPECT_EQ(strip.Background(), TrackRowColor(track, track));

  view.SetShown(false);
  colors.TrackHeaderColorOpacity = 0;
  colorsChanged.Emit();
  SignalQueue::DeliverPending();
  // The expected colour is worked out now, with an opacity of 0, while the hidden strip still has
  // the colour made at 100.
  EXPECT_NE(strip.Background(), TrackRowColor(track, track)) << "a hidden pane does not follow";
}

}  // namespace
