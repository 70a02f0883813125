// The inspector's track panel against a real arrangement: which buttons it
// shows, where the readouts and the list go, the event rows' texts, a knob
// drag as one undo step that a right press takes back, plus and minus
// within the parameter's range, and the Delete key.
#include <gtest/gtest.h>

#include "core/catalogue/text_catalogue.h"
#include "core/signals/signal_queue.h"
#include "gui/views/drag_helper.h"
#include "gui/views/list_metrics.h"
#include "gui/widgets/widget_event.h"
#include "model/devices/device_map.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "editor/view/editor_view_services.h"
#include "pages/inspector/inspector_event_list.h"
#include "pages/inspector/inspector_track_panel.h"
#include "pages/inspector/track_inspector.h"
#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// Checks the track panel's layout and buttons, its event list, and the edits made with knob, keys
// and mouse. The fixture owns the text catalogue, a track and an inspector whose button size is
// this constant, from which the tests work out the expected positions. Events enter the
// arrangement through edit scopes, the list is filled when the track is shown, and mouse and key
// calls on it change the events and the undo history. Where a test changes the model without
// delivering signals, it calls the panel's refresh, layout or rebuild itself.
constexpr std::int32_t kB = 21;
// The gap used in the expected positions. The product comes first because the division is
// whole-numbered: 21 * 5 / 18 is 105 / 18 = 5, while 5 / 18 on its own would be 0.
constexpr std::int32_t kG = kB * 5 / 18;

// Shared state for the panel tests. The inspector is the last member, so it goes before the
// catalogue it takes texts from.
class TrackPanelTest : public ArrangementTest {
 protected:
  TrackPanelTest() {
    texts.LoadDefaults();
    SetTextCatalogue(&texts);
    track = Add(0);
    track->SetName(token, L"Bass");
    inspector.SetRect({0, 0, 300, 900});
  }
  // The inspector drops the track first, then the global pointer to the catalogue is cleared while
  // the catalogue member is still alive.
  ~TrackPanelTest() override {
    inspector.SetTrack(nullptr);
    SetTextCatalogue(nullptr);
  }

  InspectorTrackPanel& Panel() { return inspector.TrackPanel(); }
  InspectorEventList& List() { return Panel().Events(); }
  // The list gets its way to the arrangement before the track is set, so it is there when the rows
  // are built and edited. Events added earlier are in the list once this returns.
  void ShowTrack() {
    List().arrangement = [this](LockToken&) { return arrangement; };
    inspector.SetTrack(track);
    SignalQueue::DeliverPending();
  }
  // A controller 7 event of 0..127 at the value.
  ParamEvent* AddParameterEvent(std::int32_t value, std::int64_t position = 0) {
    // The events of a test share one parameter, made on first use. Its range is 0 to 127 with 64
    // as the default, which the knob and key tests depend on.
    if (parameter == nullptr) {
      parameter = MakeObject<Parameter>();
      parameter->SetName(token, L"Volume");
      parameter->SetMidiMessage(token, 0xB0, 7);
      parameter->SetRange(token, 0, 127, 64, 0);
    }
    auto* event = CreateEventOf<ParamEvent>();
    event->Set(position, value, parameter, track);
    // The event is filled in before it is inserted, as its position decides its place among the
    // track's events.
    Insert(event);
    return event;
  }
  // Puts an event into the arrangement inside one edit scope. This leaves no undo item, so tests
  // that count steps still start from 0.
  void Insert(Event* event) {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  // Aims at the middle of a row's knob, shifted by dx and dy; a negative dy is upwards. The knob's
  // place is read from the list at the call, so the rows must exist by then.
  WidgetEvent AtKnob(std::int32_t row, std::int32_t dx = 0, std::int32_t dy = 0) {
    const Rect knob = List().KnobRect(row);
    return {kEventMouseMove, 0, knob.x + knob.width / 2 + dx, knob.y + knob.height / 2 + dy};
  }
  UndoHistory& History() { return arrangement->History(); }

  TextCatalogue texts;
  Track* track = nullptr;
  Parameter* parameter = nullptr;
  TrackInspector inspector{TrackInspectorServices{[] { return kB; }}};
};

}  // namespace

TEST_F(TrackPanelTest, OnlyTheTrackMenuWithoutATrackAndTheBounceButtonOnlyForABounceChain) {
  SignalQueue::DeliverPending();
  Panel().RefreshButtons();
  EXPECT_EQ(Panel().RoleButton(InspectorTrackPanel::kTrackMenu).Parent(), &Panel());
  // The track menu is left out of the loop because it stays without a track. A button with no
  // parent is not on show.
  for (int role = InspectorTrackPanel::kProperties; role < InspectorTrackPanel::kButtonCount; ++role)
    EXPECT_EQ(Panel().RoleButton(role).Parent(), nullptr) << role;

  ShowTrack();
  // At the top level without a device the track plays nowhere, which its
  // status tells; with a device of its own it has nothing to tell.
  EXPECT_EQ(Panel().RoleButton(InspectorTrackPanel::kStatus).Parent(), &Panel()) << "no output";
  auto* synth = MakeObject<DeviceMap>();
  // The MIDI output gives the track somewhere to play, which removes the status button checked
  // just before.
  synth->EnableMidiOutput(token);
  track->SetDeviceMap(token, synth);
  // The assignment's signals are not delivered here, so the panel is told to choose and then place
  // its buttons. The order matters, since the layout depends on which of them are on show.
  Panel().RefreshButtons();
  Panel().Layout();
  for (const int role : {InspectorTrackPanel::kProperties, InspectorTrackPanel::kStickie, InspectorTrackPanel::kSolo,
                         InspectorTrackPanel::kMute, InspectorTrackPanel::kRecordArm})
    EXPECT_EQ(Panel().RoleButton(role).Parent(), &Panel()) << role;
  EXPECT_EQ(Panel().RoleButton(InspectorTrackPanel::kBounce).Parent(), nullptr);
  EXPECT_EQ(Panel().RoleButton(InspectorTrackPanel::kStatus).Parent(), nullptr);
  // The solo button alone takes the full width and the group's left end.
  const std::int32_t o = kB + kB / 7 + kB * 20 / 700;
  // With whole-number division the width is 21 + 21 / 7 + 420 / 700 = 21 + 3 + 0 = 24.
  EXPECT_EQ(Panel().RoleButton(InspectorTrackPanel::kSolo).GetRect().width, o);
  EXPECT_EQ(Panel().RoleButton(InspectorTrackPanel::kSolo).faceKind, 1);

  track->SetBounceEnabled(token, true);
  track->bounceEnabled = true;  // what the structure rebuild derives
  Panel().RefreshButtons();
  Panel().Layout();
  EXPECT_EQ(Panel().RoleButton(InspectorTrackPanel::kBounce).Parent(), &Panel());
  // At this button size the part taken off is 420 / 700 = 0, so the width is 24 again. The face
  // kind, 5 instead of 1, and the order of the two buttons tell the cases apart.
  EXPECT_EQ(Panel().RoleButton(InspectorTrackPanel::kSolo).GetRect().width, o - kB * 20 / 700);
  EXPECT_EQ(Panel().RoleButton(InspectorTrackPanel::kSolo).faceKind, 5);
  EXPECT_LT(Panel().RoleButton(InspectorTrackPanel::kBounce).GetRect().x,
            Panel().RoleButton(InspectorTrackPanel::kSolo).GetRect().x);
}

TEST_F(TrackPanelTest, TheSoloButtonLightsInTheSoloColour) {
  ShowTrack();
  track->SetSolo(token, true);
  // The derived state is written by hand because no structure rebuild runs in this test.
  track->MutableDerived().soloed = true;
  Panel().RefreshButtons();
  EXPECT_TRUE(Panel().RoleButton(InspectorTrackPanel::kSolo).IsHighlighted());
  // The mute button guards against a refresh that lights the whole group.
  EXPECT_FALSE(Panel().RoleButton(InspectorTrackPanel::kMute).IsHighlighted());
}

TEST_F(TrackPanelTest, RecordArmLightsOnlyWhileTheTransportPlaysTheArrangement) {
  // A second arrangement in the same project, so that something plays and it is not the one on
  // show.
  auto* other = new Arrangement(token);
  other->AttachChild(token, *project, nullptr);
  const Sequence* played = other;
  EditorViewServices services;
  // The variable is captured by reference: pointing it at another object later changes what the
  // service reports, without installing the services again.
  services.engineObject = [&played] { return played; };
  SetEditorViewServices(std::move(services));
  ShowTrack();
  track->SetRecordArm(token, true);
  // Armed and actively recording, the track meets its own conditions for the light; what remains
  // to decide is the object being played.
  track->MutableDerived().recordActive = true;
  Panel().RefreshButtons();
  EXPECT_FALSE(Panel().RoleButton(InspectorTrackPanel::kRecordArm).IsHighlighted()) << "another object plays";
  played = arrangement;
  Panel().RefreshButtons();
  EXPECT_TRUE(Panel().RoleButton(InspectorTrackPanel::kRecordArm).IsHighlighted());
  // The service refers to a local variable, so it is removed before the test returns.
  SetEditorViewServices({});
}

TEST_F(TrackPanelTest, TheReadoutsTheTrackSwitchedOnComeBeforeTheList) {
  ShowTrack();
  // One button row, a gap above and below it and one more pixel: 21 + 2 * 5 + 1 = 32.
  const std::int32_t top = kB + 2 * kG + 1;
  EXPECT_EQ(List().GetRect().y, top);  // no readouts: right below the buttons
  track->SetTranspose(token, true, 3);
  // Switches on readouts 0 and 2 and leaves 1 off, so the test also shows that a readout in
  // between takes no room.
  track->SetRandomVelocity(token, true, 20);
  Panel().Layout();
  // A readout is 6 higher than a list row. With rows of 16, say, h is 22, the second readout is at
  // 32 + 23 = 55 and the list starts at 32 + 46 + 6 = 84.
  const std::int32_t h = ProgramListMetrics().rowHeight + 6;
  EXPECT_EQ(Panel().Readout(0).rect.y, top);
  EXPECT_EQ(Panel().Readout(0).kind, ReadoutKind::kTranspose);
  EXPECT_EQ(Panel().Readout(2).rect.y, top + h + 1);
  // A readout that is off has an empty rectangle and leaves no hole in the stack.
  EXPECT_EQ(Panel().Readout(1).rect, Rect{});
  EXPECT_EQ(List().GetRect().y, top + 2 * (h + 1) + kG + 1);
  // The list's rows never go below 22, however small the font's row height is.
  EXPECT_EQ(List().RowHeight(), std::max(ProgramListMetrics().rowHeight, 22));
}

TEST_F(TrackPanelTest, AShortPanelHasNoList) {
  ShowTrack();
  // At a height of 200 too little is left below the buttons, and the list is taken out of the
  // panel instead of being squeezed.
  inspector.SetRect({0, 0, 300, 200});
  SignalQueue::DeliverPending();
  Panel().Layout();
  EXPECT_EQ(List().Parent(), nullptr);
}

TEST(InspectorEventRows, TextsOfTheRows) {
  SysExEvent* sysex = CreateEventOf<SysExEvent>();
  // A complete message with content between the start byte 0xF0 and the end byte 0xF7. Only the
  // text's beginning is checked, since the rest depends on how the content is described.
  const std::uint8_t unknown[] = {0xF0, 0x7D, 0x01, 0xF7};
  sysex->SetData(unknown, sizeof unknown);
  EXPECT_EQ(EventRowText(*sysex).rfind(L"SysEx: ", 0), 0u);
  // Nothing stands between start and end here, and the text must cope with that.
  const std::uint8_t none[] = {0xF0, 0xF7};
  sysex->SetData(none, sizeof none);
  EXPECT_EQ(EventRowText(*sysex), L"SysEx: Unknown");
  // The event was never inserted into a sequence, so the test has to delete it itself.
  Event::Delete(sysex, false);
  // The text is the value's distance from the second argument: 70 - 64 = 6, and 0 - 64 = -64.
  EXPECT_EQ(ParameterValueText(70, 64), L"6");
  EXPECT_EQ(ParameterValueText(0, 64), L"-64");
}

TEST(InspectorEventRows, ALongNameIsCutWithDotsWhenThereIsRoom) {
  // Five units for each character make the widths easy to follow: the full name needs 10 * 5 = 50.
  const auto measure = [](const std::wstring& s) { return static_cast<std::int32_t>(s.size()) * 5; };
  EXPECT_EQ(CutWithDots(L"Modulation", 100, measure), L"Modulation");  // fits
  EXPECT_EQ(CutWithDots(L"Modulation", 40, measure), L"Modul...");     // 8 × 5 = 40
  // One unit less leaves room for seven characters, 35 wide, of which three are the dots.
  EXPECT_EQ(CutWithDots(L"Modulation", 39, measure), L"Modu...");
  // The name comes back whole although its 50 units do not fit into 29. Callers cannot take the
  // result's width as bounded by the room they gave.
  EXPECT_EQ(CutWithDots(L"Modulation", 29, measure), L"Modulation");  // too little room to cut
}

TEST_F(TrackPanelTest, RowMarksShowASoundsChannelsAndAnEventsLength) {
  auto* riff = new Sequence(token);
  riff->AttachChild(token, *project, nullptr);
  auto* mono = new Sound(token);
  mono->AttachChild(token, *project, nullptr);
  ASSERT_TRUE(mono->SetFormat(token, channel_layout::kMono, 16, 0));
  auto* stereo = new Sound(token);
  stereo->AttachChild(token, *project, nullptr);
  ASSERT_TRUE(stereo->SetFormat(token, channel_layout::kStereo, 16, 0));
  // One row of the table: the source an event plays, its length, and the two marks expected for
  // it.
  struct Case {
    DatabaseObject* source;
    std::int64_t length;
    bool stereo, hasLength;
  };
  // The stereo mark follows the source's channels whatever the length, and the length mark follows
  // a length other than 0 whatever the source.
  for (const Case& c : {Case{riff, 480, false, true}, Case{riff, 0, false, false}, Case{mono, 480, false, true},
                        Case{stereo, 480, true, true}, Case{stereo, 0, true, false}}) {
    SourceEvent* play = nullptr;
    // A sequence is played by a plain source event and a sound by a sound event; both are then
    // handled through the common base type.
    if (c.source == riff) {
      play = CreateEventOf<SourceEvent>();
      play->Set(0, c.length, 0, 1.0, c.source, track);
    } else {
      auto* sound = CreateEventOf<SoundEvent>();
      sound->Init(0, c.length, 0, c.source, track);
      play = sound;
    }
    const EventRowMarks marks = EventRowMarksOf(*play);
    EXPECT_EQ(marks.stereo, c.stereo) << c.length;
    EXPECT_EQ(marks.length, c.hasLength) << c.length;
    // These events stay outside any sequence, so each is deleted within the loop.
    Event::Delete(play, false);
  }
  const EventRowMarks parameterMarks = EventRowMarksOf(*AddParameterEvent(10));
  EXPECT_FALSE(parameterMarks.stereo || parameterMarks.length);
}

TEST_F(TrackPanelTest, TheRowsAreTheTracksEventsSelectedAsTheyAre) {
  ParamEvent* first = AddParameterEvent(100, 0);
  ParamEvent* second = AddParameterEvent(10, 480);
  // The flag is set directly, before the list exists, so the row must take its selection from the
  // event when the list is built.
  second->flags |= event_flags::kSelected;
  ShowTrack();
  ASSERT_EQ(List().RowCount(), 2);
  EXPECT_EQ(List().EventAt(0), first);
  EXPECT_FALSE(List().IsRowSelected(0));
  EXPECT_TRUE(List().IsRowSelected(1));
}

TEST_F(TrackPanelTest, APressOnASequenceRowCarriesTheSequenceOut) {
  auto* riff = new Sequence(token);
  riff->AttachChild(token, *project, nullptr);
  riff->SetName(token, L"Riff");
  auto* play = CreateEventOf<SourceEvent>();
  play->Set(0, 480, 0, 1.0, riff, track);
  Insert(play);
  // The later position puts the parameter's row second, below the sequence's row at position 0.
  AddParameterEvent(10, 480);
  DragHelper drag;
  int started = 0;
  drag.starter = [&started](const DragStartRequest&) { ++started; };
  List().dragHelper = &drag;
  ShowTrack();
  ASSERT_EQ(List().RowCount(), 2);
  ASSERT_EQ(List().EventAt(0), play);
  // Half a row height down lies in row 0, and one and a half lies in row 1. With rows of 22 that
  // is 11 and 33.
  WidgetEvent press{kEventLeftButton, 0, 20, List().RowHeight() / 2};
  List().OnLeftDown(press);
  // The press alone already hands the sequence to the helper, before the mouse moves. What is
  // carried is the sequence, not the event that plays it.
  ASSERT_EQ(drag.Objects().size(), 1u);
  EXPECT_EQ(drag.Objects()[0]->Get(), riff);
  // A parameter row carries nothing.
  drag.Clear();
  WidgetEvent onParameter{kEventLeftButton, 0, 20, List().RowHeight() * 3 / 2};
  List().OnLeftDown(onParameter);
  EXPECT_TRUE(drag.Objects().empty());
  List().OnLeftUp(onParameter);
  // The helper is a local, so the list must not keep its address past the test.
  List().dragHelper = nullptr;
}

TEST_F(TrackPanelTest, AKnobDragIsOneStepAndARightPressTakesItBack) {
  ParamEvent* event = AddParameterEvent(100);
  ShowTrack();
  ASSERT_EQ(List().RowCount(), 1);
  WidgetEvent press = AtKnob(0);
  ASSERT_TRUE(List().OnLeftDown(press));
  ASSERT_TRUE(List().IsKnobDragging());
  // Three moves, each further up from the knob's middle, raise the value. All of them belong to
  // the step opened by this drag, so the count stays at 1.
  for (const std::int32_t dy : {-5, -10, -20}) {
    WidgetEvent move = AtKnob(0, 0, dy);
    List().OnMouseMove(move);
  }
  EXPECT_GT(event->value, 100);
  EXPECT_EQ(History().Count(), 1);
  WidgetEvent up = AtKnob(0, 0, -20);
  List().OnLeftUp(up);
  // Losing the capture after the button is up must not end the drag a second time and add another
  // step.
  List().OnCaptureLost();
  EXPECT_EQ(History().Count(), 1);

  const std::int32_t before = event->value;
  // Remembers the finished step. Comparing the item itself, not just a count, shows that the
  // cancelled drag left nothing after it.
  UndoItem* first = History().LastDone();
  ASSERT_TRUE(List().OnLeftDown(press));
  WidgetEvent move = AtKnob(0, 0, 15);
  List().OnMouseMove(move);
  EXPECT_NE(event->value, before);
  WidgetEvent right = AtKnob(0);
  // The right press ends the drag, puts the old value back and takes the drag's own step out of
  // the history, while the earlier drag stays.
  List().OnRightDown(right);
  EXPECT_FALSE(List().IsKnobDragging());
  EXPECT_EQ(event->value, before);
  EXPECT_EQ(History().LastDone(), first);
}

TEST_F(TrackPanelTest, CtrlOnTheKnobPutsTheDefaultBack) {
  ParamEvent* event = AddParameterEvent(100);
  ShowTrack();
  WidgetEvent press = AtKnob(0);
  // With Ctrl the press sets the parameter's default, here from 100 to 64, and starts no drag.
  press.flags = kEventCtrl;
  List().OnLeftDown(press);
  EXPECT_EQ(event->value, 64);
  EXPECT_FALSE(List().IsKnobDragging());
}

TEST_F(TrackPanelTest, PlusAndMinusStepWithinTheRange) {
  ParamEvent* event = AddParameterEvent(127);
  ShowTrack();
  // The keys work on the current row, so one has to be set first.
  List().SetCurrentRow(0);
  // The key is handled even though 127 cannot go higher, and no undo step is made for a value that
  // did not change.
  EXPECT_TRUE(List().OnKey(InspectorEventList::kPlusKey, 0));
  EXPECT_EQ(event->value, 127);  // at the maximum already
  EXPECT_EQ(History().Count(), 0);
  EXPECT_TRUE(List().OnKey(InspectorEventList::kMinusKey, 0));
  EXPECT_EQ(event->value, 126);
  // The release of the key is handled too but must not step again, or one keystroke would count
  // twice.
  EXPECT_TRUE(List().OnKey(InspectorEventList::kMinusKey, kKeyReleased));
  EXPECT_EQ(event->value, 126);
  EXPECT_EQ(History().Count(), 1);
}

TEST_F(TrackPanelTest, DeleteTakesTheSelectedEventsAndIsAlwaysConsumed) {
  constexpr int kDelete = 0x2E;
  AddParameterEvent(1, 0);
  ParamEvent* selected = AddParameterEvent(2, 480);
  ShowTrack();
  // Handled without a selection as well, so the key does not travel on to delete something
  // elsewhere; no step is made.
  EXPECT_TRUE(Panel().OnKey(kDelete, 0));  // nothing selected
  EXPECT_EQ(History().Count(), 0);
  {
    // Selecting goes through an edit scope and makes no undo step, so the count of 1 below is the
    // deletion alone.
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.SetSelected(selected, true);
    scope.Commit();
  }
  // With Ctrl held the key is not the panel's and is passed on, even though an event is selected.
  EXPECT_FALSE(Panel().OnKey(kDelete, kKeyCtrl));
  EXPECT_TRUE(Panel().OnKey(kDelete, 0));
  ASSERT_EQ(History().Count(), 1);
  EXPECT_EQ(History().Last()->GetName(), L"Delete events");
  // No signals are delivered here, so the list is rebuilt by hand; only the unselected event is
  // left.
  Panel().RebuildEventList();
  EXPECT_EQ(List().RowCount(), 1);
}

TEST_F(TrackPanelTest, TheReadoutsFollowTheInspectorsControlType) {
  ShowTrack();
  track->SetTranspose(token, true, 3);
  Panel().Layout();
  ASSERT_NE(Panel().Readout(0).slider, nullptr);  // a slider with a value bubble at first
  // The change reaches the panel through the queue, which then replaces the readout's control. The
  // slider is therefore asked for again each time and not kept in a variable.
  inspector.SetControlType(RackControlType::kDial);
  SignalQueue::DeliverPending();
  EXPECT_EQ(Panel().Readout(0).slider, nullptr) << "a dial";
  inspector.SetControlType(RackControlType::kSlider);
  SignalQueue::DeliverPending();
  ASSERT_NE(Panel().Readout(0).slider, nullptr);
  EXPECT_GT(Panel().Readout(0).valueTextWidth, 0) << "a slider shows its value beside it";
}

TEST_F(TrackPanelTest, AnEventSelectedElsewhereSelectsItsRow) {
  ParamEvent* first = AddParameterEvent(100, 0);
  ParamEvent* second = AddParameterEvent(10, 480);
  // Starts with the second event selected, so the change below has to clear one row as well as
  // select the other.
  second->flags |= event_flags::kSelected;
  FakeWindow window;
  // Attached before the track is shown, and detached at the end because the window is a local
  // while the inspector belongs to the fixture.
  inspector.AttachToWindow(&window);
  ShowTrack();
  ASSERT_EQ(List().RowCount(), 2);
  ASSERT_FALSE(List().IsRowSelected(0));
  {
    // As the arrangement's editor selects: one scope for the change.
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    // Both changes share one scope, so the list must take over the result of the two together.
    scope.SetSelected(first, true);
    scope.SetSelected(second, false);
    scope.Commit();
  }
  SignalQueue::DeliverPending();
  EXPECT_TRUE(List().IsRowSelected(0));
  EXPECT_FALSE(List().IsRowSelected(1));
  EXPECT_TRUE(first->IsSelected()) << "the rows follow; they do not write back";
  inspector.AttachToWindow(nullptr);
}
