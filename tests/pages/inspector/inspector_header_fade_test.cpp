// The object panels' header names fade in for a second after the assigned
// object's activity, repainted on the heartbeat, and the panels repaint
// themselves for the frame around a list that gains or loses the focus.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/signals/signal_queue.h"
#include "gui/controls/color_arithmetic.h"
#include "pages/inspector/inspector_name_fade.h"
#include "pages/inspector/track_inspector.h"
#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

TEST(HeaderNameFadeTest, TheNameMovesFromTheBackgroundToItsColourInOneSecond) {
  // Black text on white: a channel's value is how far the name is faded.
  struct Case {
    std::uint32_t elapsed;
    int amount;
    int own;        // the channel of the track's own object
    int inherited;  // and of an object inherited from up the chain
  };
  const Case cases[] = {
      {0, 255, 255, 255}, {9, 255, 255, 255},  {10, 252, 252, 254},  {500, 127, 127, 223},
      {999, 2, 2, 192},   {1000, 0, 0, 192},   {60000, 0, 0, 192},
  };
  const ColorValue text = MakeColor(0, 0, 0);
  const ColorValue background = MakeColor(255, 255, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    EXPECT_EQ(NameFadeInAmount(c.elapsed), c.amount);
    EXPECT_EQ(HeaderNameColor(text, background, 0, c.amount), MakeColor(c.own, c.own, c.own));
    EXPECT_EQ(HeaderNameColor(text, background, 192, c.amount), MakeColor(c.inherited, c.inherited, c.inherited));
  }
}

class HeaderFadeTest : public ArrangementTest {
 protected:
  HeaderFadeTest() {
    track = Add(0);
    output = MakeObject<DeviceMap>();
    output->SetName(token, L"Output");
    output->EnableAudio(token);
    output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    track->SetDeviceMap(token, output);
    inspector.AttachToWindow(&window);
    inspector.SetRect({0, 0, 300, 900});
    inspector.SetTrack(track);
    SignalQueue::DeliverPending();
  }
  ~HeaderFadeTest() override {
    inspector.SetTrack(nullptr);
    inspector.AttachToWindow(nullptr);
    SignalQueue::DeliverPending();
  }
  InspectorObjectPanel& Device() { return inspector.ObjectPanel(InspectorPanelKind::kDevice); }
  // The part of the widget its ancestors let show, in the window.
  static Rect InWindow(const Widget& widget) {
    Rect area{0, 0, widget.RectRef().width, widget.RectRef().height};
    for (const Widget* w = &widget; w != nullptr; w = w->Parent()) {
      if (!IntersectRect(area, {0, 0, w->RectRef().width, w->RectRef().height})) return {};
      area.x += w->RectRef().x;
      area.y += w->RectRef().y;
    }
    return area;
  }
  bool Repainted(const Widget& widget) const {
    const Rect area = InWindow(widget);
    return !area.IsEmpty() &&
           std::find(window.invalidated.begin(), window.invalidated.end(), area) != window.invalidated.end();
  }
  void ExpectFocusChangesRepaint(Widget& panel, Widget& list, Widget& elsewhere);
  // One heartbeat at the time.
  void TickAt(std::uint32_t at) {
    now = at;
    window.invalidated.clear();
    tick.Emit();
    SignalQueue::DeliverPending();
  }

  FakeWindow window;
  Signal tick;
  std::uint32_t now = 0;
  Track* track = nullptr;
  DeviceMap* output = nullptr;
  TrackInspector inspector{[this] {
    TrackInspectorServices s;
    s.buttonSize = [] { return 21; };
    s.animations = [] { return false; };
    s.tick = &tick;
    s.milliseconds = [this] { return now; };
    return s;
  }()};
};

TEST_F(HeaderFadeTest, AnActiveObjectsNameFadesInOnTheHeartbeatAndTheMarkGoesAfterASecond) {
  ASSERT_EQ(Device().Assigned(), output);
  EXPECT_EQ(Device().NameFadeIn(), 0);
  EXPECT_FALSE(Device().IsHeaderOnTick());

  output->MarkActive();
  const std::uint32_t stamp = output->GetActivityTime();
  now = stamp + 250;
  SignalQueue::DeliverPending();
  EXPECT_EQ(Device().NameFadeIn(), 191);  // (100 - 25) * 255 / 100
  EXPECT_TRUE(Device().IsHeaderOnTick());

  TickAt(stamp + 750);
  EXPECT_EQ(Device().NameFadeIn(), 63);
  EXPECT_TRUE(Repainted(Device().Button())) << "the header follows the heartbeat";
  EXPECT_TRUE(output->IsActive());

  TickAt(stamp + 1000);
  EXPECT_EQ(Device().NameFadeIn(), 0);
  EXPECT_FALSE(Device().IsHeaderOnTick());
  EXPECT_FALSE(output->IsActive()) << "the mark is cleared when the fade ends";

  TickAt(stamp + 1025);
  EXPECT_FALSE(Repainted(Device().Button())) << "off the heartbeat once the name is in";
}

TEST_F(HeaderFadeTest, AHiddenPanelLeavesTheHeartbeat) {
  output->MarkActive();
  const std::uint32_t stamp = output->GetActivityTime();
  now = stamp + 100;
  SignalQueue::DeliverPending();
  ASSERT_TRUE(Device().IsHeaderOnTick());
  inspector.AttachToWindow(nullptr);
  EXPECT_FALSE(Device().IsHeaderOnTick());
  // A panel still on the heartbeat would end the fade and clear the mark.
  TickAt(stamp + 1500);
  EXPECT_TRUE(output->IsActive()) << "the mark waits for a panel that shows it";
}

// The frame lies outside the list, so the list's own repaint misses it:
// the panel repaints as its list loses the focus to `elsewhere` and gets it
// back.
void HeaderFadeTest::ExpectFocusChangesRepaint(Widget& panel, Widget& list, Widget& elsewhere) {
  ASSERT_TRUE(list.IsFocused());
  for (const bool gains : {false, true}) {
    SCOPED_TRACE(gains);
    window.invalidated.clear();
    (gains ? list : elsewhere).SetFocus();
    EXPECT_EQ(list.IsFocused(), gains);
    EXPECT_TRUE(Repainted(panel));
  }
}

TEST_F(HeaderFadeTest, AFocusChangeOfAPanelsListRepaintsThePanel) {
  inspector.SetChainFocused(true);
  InspectorTrackPanel& track = inspector.TrackPanel();
  ExpectFocusChangesRepaint(track, track.Events(), Device().List());
  inspector.ExpandSection(TrackInspector::kDeviceSection);
  ASSERT_FALSE(InWindow(Device().List()).IsEmpty());
  ExpectFocusChangesRepaint(Device(), Device().List(), track);
}

}  // namespace
