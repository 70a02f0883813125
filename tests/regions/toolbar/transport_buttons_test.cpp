/*
 * Tests the transport buttons and their menus against an engine link that records requests as
 * text, such as "play @1". Presses end up there, or, for plain toggles of loop and punch, directly
 * in the arrangement. In the other direction the tests change the link's objects or the timeline's
 * play state, emit the matching signal and deliver the queue before they check which buttons are
 * lit. Settings in the menus come from toolbar services, which a test replaces with its own
 * callbacks. The power button adds a pulse, driven by a heartbeat signal and a clock, and a
 * warning color.
 */
#include "regions/toolbar/transport_buttons.h"

#include <gtest/gtest.h>

#include "editor/view/timeline_services.h"
#include "engine/play_timeline.h"
#include "regions/toolbar/transport_menus.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/regions/toolbar/toolbar_fixture.h"

namespace {

using tarvik_test::ToolbarTest;
using namespace tarvik_test::toolbar_id;

constexpr std::int64_t kBeat = 65536 / 4;  // a quarter note

class TransportButtonsTest : public ToolbarTest {
 protected:
  void ShowTransport() { Show({kPower, kStop, kPlay, kLoop, kRecord, kMetronome, kPunchIn, kPunchOut}); }
  ButtonControl& Button(std::int32_t id) { return ElementOf<ButtonControl>(id); }
  // Swaps the link's list for an empty one, so a call returns just the requests made since the
  // call before.
  std::vector<std::string> Requests() {
    std::vector<std::string> requests;
    requests.swap(link.requests);
    return requests;
  }
};

TEST_F(TransportButtonsTest, ClicksAskTheEngineLinkForTheEditorsObject) {
  ShowTransport();
  // Nothing records and the metronome is off at this point, so both are asked to turn on.
  for (const std::int32_t id : {kPower, kStop, kPlay, kRecord, kMetronome}) Press(Button(id));
  EXPECT_EQ(Requests(), (std::vector<std::string>{"power @1", "stop @1", "play @1", "record on", "metronome on"}));
  // Lit buttons switch off what they show.
  link.recording = arrangement.get();
  link.metronome = arrangement.get();
  // This is what lights Power. Its request reads the same whether it is lit or not, unlike those
  // of Record and Metronome.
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
  // The object's play state shows on Play as the engine changes it.
  PlayTimeline& timeline = *arrangement->GetPlayTimeline();
  timeline.playing = true;
  timeline.PlayStateChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_TRUE(Button(kPlay).IsHighlighted());
  // Put back without a signal, so that the timeline is not left playing at the end of the test.
  timeline.playing = false;
  // Stop takes no right click, matching BuildTransportMenu, which returns false for it.
  EXPECT_FALSE(Button(kStop).acceptsRightClick);
  EXPECT_TRUE(Button(kPlay).acceptsRightClick);
}

TEST_F(TransportButtonsTest, LoopAndPunchButtonsToggleOrSetTheirBoundaries) {
  ShowTransport();
  // No key, Ctrl alone, and Shift together with Alt all toggle. The toggles change the arrangement
  // and send no request; Shift or Alt on its own sets a boundary through the link instead.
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
  // With snapping off, a Shift click passes the cursor on unrounded, as 26214.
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
    // Shift makes loop and punch send a request when enabled, so the empty list below covers that
    // path too.
    Press(Button(id), kEventControlClicked, kEventShift);
  }
  EXPECT_TRUE(Requests().empty());
}

// The menu a button shows, one line per append ("1:33424 " and so on).
std::vector<std::wstring> MenuOf(TransportAction action, EditorView& view, bool* shown = nullptr) {
  RecordingMenuSink sink;
  {
    // The builder ends with this block, before the log is returned. The optional shown receives
    // whether the action has a menu at all.
    MenuBuilder menu(sink);
    const bool built = BuildTransportMenu(action, &view, menu);
    if (shown != nullptr) *shown = built;
  }
  return sink.log;
}

// Compares whole lines, so an expected entry must match down to its trailing space or its shortcut
// after the tab.
bool Has(const std::vector<std::wstring>& log, const std::wstring& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

TEST_F(TransportButtonsTest, SettingsMenusShowAndSwitchTheirSettings) {
  ShowTransport();
  bool stopPlayAtEnd = true;
  bool rollBack = false;
  ToolbarServices services = GetToolbarServices();
  services.transportSwitch = [&](TransportSwitch which) {
    // Answers for two settings and reports any other as off.
    return which == TransportSwitch::kStopPlayAtEnd ? stopPlayAtEnd : which == TransportSwitch::kRollBack && rollBack;
  };
  services.flipTransportSwitch = [&](TransportSwitch which) {
    if (which == TransportSwitch::kStopPlayAtEnd) stopPlayAtEnd = !stopPlayAtEnd;
    if (which == TransportSwitch::kRollBack) rollBack = !rollBack;
  };
  // The pair {2, 0} appears as (2|0) in the label of the metronome menu.
  services.rollBack = [] { return RollBackLength{2, 0}; };
  int preferencesShown = 0;
  // Counts two kinds of call in one number, 10 for the metronome and 1 otherwise, so the 11 below
  // means one of each.
  services.openPreferences = [&](bool metronome) { preferencesShown += metronome ? 10 : 1; };
  SetToolbarServices(services);

  const auto play = MenuOf(TransportAction::kPlay, view);
  EXPECT_TRUE(Has(play, L"1:check 33424"));
  EXPECT_TRUE(Has(play, L"1:33426 "));
  ApplyTransportMenuChoice(TransportAction::kPlay, &view, transport_command::kStopPlayAtEnd);
  EXPECT_FALSE(stopPlayAtEnd);
  EXPECT_TRUE(Has(MenuOf(TransportAction::kMetronome, view), L"1:33427 &Roll Back on Playback Start (2|0)"));
  ApplyTransportMenuChoice(TransportAction::kMetronome, &view, transport_command::kRollBack);
  EXPECT_TRUE(rollBack);
  ApplyTransportMenuChoice(TransportAction::kMetronome, &view, transport_command::kMetronomePreferences);
  ApplyTransportMenuChoice(TransportAction::kRecord, &view, transport_command::kPlayRecordPreferences);
  EXPECT_EQ(preferencesShown, 11);
  // Starts as true, so the false below has to come from the call.
  bool shown = true;
  EXPECT_TRUE(MenuOf(TransportAction::kStop, view, &shown).empty());
  EXPECT_FALSE(shown);
}

TEST_F(TransportButtonsTest, TheLoopMenuOffersTheCursorAndTheSelection) {
  ShowTransport();
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetLoopRange(token, 0, 2 * kBar);
  }
  view.SetSnapEnabled(false);
  arrangement->playPosition = 2 * kBar;
  wchar_t text[33] = {};
  // The expected label uses the arrangement's own formatter, so the test does not depend on how
  // positions are written.
  arrangement->FormatPosition(text, 33, 2 * kBar);
  auto loop = MenuOf(TransportAction::kLoop, view);
  EXPECT_TRUE(Has(loop, L"1:33356 Set Loop at Cursor (" + std::wstring(text) + L")\tShift+L"));
  EXPECT_TRUE(Has(loop, L"1:grey 33356")) << "the cursor sits on the loop end";
  EXPECT_TRUE(Has(loop, L"1:grey 33357")) << "nothing is selected";
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->SetSelectionRange(token, kBar, 3 * kBar);
  }
  // The cursor now lies inside the loop of 0 to 2 bars and a range is selected, so neither entry
  // is grey.
  arrangement->playPosition = kBar;
  loop = MenuOf(TransportAction::kLoop, view);
  EXPECT_FALSE(Has(loop, L"1:grey 33356"));
  EXPECT_FALSE(Has(loop, L"1:grey 33357"));
  ApplyTransportMenuChoice(TransportAction::kLoop, &view, transport_command::kLoopAtCursor);
  ApplyTransportMenuChoice(TransportAction::kPunchOut, &view, transport_command::kPunchOutFromSelection);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"loop @1 " + std::to_string(kBar), "punch out @1 selection"}));
}

// A period lasts 3000 ms, with steps 0 to 31 in the first half and back to 0 in the second. 3750
// is 750 ms into the next period, halfway up, which gives step 16.
TEST(PowerPulse, ThreeSecondsInThirtyTwoStepsUpAndDown) {
  EXPECT_EQ(PowerButton::PulseStep(0), 0);
  EXPECT_EQ(PowerButton::PulseStep(1499), 31);
  EXPECT_EQ(PowerButton::PulseStep(1500), 31);
  EXPECT_EQ(PowerButton::PulseStep(2999), 0);
  EXPECT_EQ(PowerButton::PulseStep(3000 + 750), 16);
  int highest = 0;
  // Scans one period in steps of 5 ms to show that the peak is 31 and does not reach 32.
  for (std::uint32_t t = 0; t < 3000; t += 5) highest = std::max(highest, PowerButton::PulseStep(t));
  EXPECT_EQ(highest, PowerButton::kPulseSteps - 1);
}

TEST_F(TransportButtonsTest, PowerPulsesWhileItsObjectIsNotPoweredOn) {
  Signal heartbeat;
  std::uint32_t now = 5000;
  TimelineServices timeline;
  timeline.heartbeat = &heartbeat;
  timeline.nowMs = [&] { return now; };
  // Installed before the toolbar is shown, so that the heartbeat and the clock are there when the
  // button starts to pulse.
  SetTimelineServices(std::move(timeline));
  ShowTransport();
  auto& power = ElementOf<PowerButton>(kPower);
  EXPECT_TRUE(power.IsPulsing());
  now += 750;
  heartbeat.Emit();
  SignalQueue::DeliverPending();
  // The pulse counts from 5000, where it began, so 750 ms later it is at step 16. The lightness
  // offset is twice the step, 32.
  EXPECT_EQ(power.faceLumOffset, 2 * 16);
  link.current = arrangement.get();
  link.objectsChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_FALSE(power.IsPulsing());
  EXPECT_EQ(power.faceLumOffset, 0);
  now += 100;
  heartbeat.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(power.faceLumOffset, 0);
  // The view outlives this test body, while heartbeat and now are locals of it. The view is
  // therefore hidden and the services cleared before they go.
  view.SetShown(false);
  SetTimelineServices({});
}

TEST_F(TransportButtonsTest, PowerWarnsWhenNoInterfaceCanBeHeard) {
  ToolbarServices services = GetToolbarServices();
  services.noInterfaces = [] { return true; };
  SetToolbarServices(services);
  ShowTransport();
  auto& power = ElementOf<PowerButton>(kPower);
  // Kept for comparison: the warning replaces the highlight color, and this one has to return when
  // the warning ends.
  const ColorValue playColor = power.highlightFaceColor;
  // A lack of interfaces is not enough by itself; the object must also be the link's current one.
  EXPECT_FALSE(power.IsWarning()) << "not powered";
  link.current = arrangement.get();
  link.objectsChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_TRUE(power.IsWarning());
  EXPECT_NE(power.highlightFaceColor, playColor);
  EXPECT_FALSE(power.toolHint.hint.Lines().empty());
  link.current = nullptr;
  link.objectsChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_FALSE(power.IsWarning());
  EXPECT_EQ(power.highlightFaceColor, playColor);
  EXPECT_TRUE(power.toolHint.hint.Lines().empty());
}

}  // namespace

