#include "regions/toolbar/transport_buttons.h"

#include <gtest/gtest.h>

#include "tests/regions/toolbar/toolbar_fixture.h"

namespace {

using tarvik_test::ToolbarTest;
using namespace tarvik_test::toolbar_id;

constexpr std::int64_t kBeat = 65536 / 4;  // a quarter note

class TransportButtonsTest : public ToolbarTest {
 protected:
  void ShowTransport() { Show({kPower, kStop, kPlay, kLoop, kRecord, kMetronome, kPunchIn, kPunchOut}); }
  ButtonControl& Button(std::int32_t id) { return ElementOf<ButtonControl>(id); }
  std::vector<std::string> Requests() {
    std::vector<std::string> requests;
    requests.swap(link.requests);
    return requests;
  }
};

TEST_F(TransportButtonsTest, ClicksAskTheEngineLinkForTheEditorsObject) {
  ShowTransport();
  for (const std::int32_t id : {kPower, kStop, kPlay, kRecord, kMetronome}) Press(Button(id));
  EXPECT_EQ(Requests(), (std::vector<std::string>{"power @1", "stop @1", "play @1", "record on", "metronome on"}));
  // Lit buttons switch off what they show.
  link.recording = arrangement.get();
  link.metronome = arrangement.get();
  link.current = arrangement.get();
  link.objectsChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_TRUE(Button(kRecord).IsHighlighted());
  EXPECT_TRUE(Button(kPower).IsHighlighted());
  EXPECT_FALSE(Button(kPlay).IsHighlighted());
  Press(Button(kRecord));
  Press(Button(kMetronome));
  Press(Button(kPower));
  EXPECT_EQ(Requests(), (std::vector<std::string>{"record off", "metronome off", "power @1"}));
  EXPECT_FALSE(Button(kStop).acceptsRightClick);
  EXPECT_TRUE(Button(kPlay).acceptsRightClick);
}

TEST_F(TransportButtonsTest, LoopAndPunchButtonsToggleOrSetTheirBoundaries) {
  ShowTransport();
  Press(Button(kLoop));
  Press(Button(kPunchIn), kEventControlClicked, kEventCtrl);
  Press(Button(kPunchOut), kEventControlClicked, kEventShift | kEventAlt);
  SignalQueue::DeliverPending();
  EXPECT_TRUE(arrangement->IsLoopEnabled());
  EXPECT_TRUE(arrangement->IsPunchInEnabled());
  EXPECT_TRUE(arrangement->IsPunchOutEnabled());
  EXPECT_TRUE(Button(kLoop).IsHighlighted());
  EXPECT_TRUE(Requests().empty());
  Press(Button(kLoop));
  EXPECT_FALSE(arrangement->IsLoopEnabled());

  // The edit cursor 60% into the second beat: Shift snaps it to the
  // nearer quarter note when snapping is on, Alt takes the selection.
  arrangement->playPosition = kBeat + kBeat * 6 / 10;
  view.SetGrid(0x12);
  view.SetSnapEnabled(true);
  view.snapClosest = true;
  Press(Button(kLoop), kEventControlClicked, kEventShift);
  view.SetSnapEnabled(false);
  Press(Button(kPunchIn), kEventControlClicked, kEventShift);
  Press(Button(kPunchOut), kEventControlClicked, kEventAlt);
  const std::string cursor = std::to_string(kBeat + kBeat * 6 / 10);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"loop @1 " + std::to_string(2 * kBeat), "punch in @1 " + cursor,
                                                  "punch out @1 selection"}));
}

TEST_F(TransportButtonsTest, WithoutAnObjectEveryButtonIsGreyAndDoesNothing) {
  ShowTransport();
  EXPECT_TRUE(Button(kPlay).enabled);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, nullptr);
  }
  SignalQueue::DeliverPending();
  for (const std::int32_t id : {kPower, kStop, kPlay, kLoop, kRecord, kMetronome, kPunchIn, kPunchOut}) {
    EXPECT_FALSE(Button(id).enabled) << id;
    Press(Button(id), kEventControlClicked, kEventShift);
  }
  EXPECT_TRUE(Requests().empty());
}

}  // namespace
