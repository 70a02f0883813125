// The editor view's commands and keys on the real model: the command table
// and the route past the view, the selection, clipboard and edit commands
// with their undo steps, the keys that run them, and the tool, grid and
// range keys.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actions/tracks/new_track_actions.h"
#include "editor/profiles/editor_profile.h"
#include "editor/view/commands/add_track_menu.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/commands/editor_command_table.h"
#include "editor/view/commands/history_menus.h"
#include "editor/view/editor_view.h"
#include "engine/transport/transport_controller.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/widget_event.h"
#include "model/copying/object_clipboard.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/sequences/sequence.h"
#include "model/sequences/undo_history.h"
#include "tests/engine/transport/transport_test_host.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/model_fixtures.h"

namespace {

using tarvik_test::ModelTest;
using tarvik_test::Owned;

constexpr int kCtrl = kKeyCtrl, kShift = kKeyShift, kAlt = kKeyAlt;
// These are Windows virtual-key codes; letter keys are passed as their capital letters, which have
// the same values.
constexpr int kDelete = 0x2E, kLeft = 0x25, kRight = 0x27;

// A widget above the view standing for the project window frame.
class FrameStandIn final : public Widget {
 public:
  // Claims whatever reaches it, so a command found in the list has gone past both the view and the
  // track menu.
  bool HandleCommand(int commandId) override {
    commands.push_back(commandId);
    return true;
  }
  std::vector<int> commands;
};

// A view on a sequence of four notes at 0, 4096, 8192 and 16384, the positions the expected counts
// and ranges below are worked out from. Only the clipboard and track menu services are filled in;
// a test that needs others installs its own set.
class EditorCommandsTest : public ModelTest {
 protected:
  EditorCommandsTest() {
    notes->SetKind(SequenceKind::Notes);
    notes->SetEndPosition(token, 65536 * 4);
    for (const std::int64_t at : {0, 4096, 8192, 16384}) AddNote(at);
    view.SetSize(650, 300);
    view.SetObject(token, notes.get());
    EditorCommandServices services;
    services.clipboard = [this] { return &clipboard; };
    // Logs the command and by default declines it, so that it travels on to the parent widget. A
    // test sets trackMenuTakes to stop it here.
    services.trackMenu = [this](EditorView&, int command, const ObjectRef&) {
      trackMenuCommands.push_back(command);
      return trackMenuTakes;
    };
    // The services are shared by all views and replaced as a whole: a test that calls this again
    // also loses the clipboard and track menu set here unless it fills them in anew.
    SetEditorCommandServices(std::move(services));
  }
  // The view lets go of the sequence and the clipboard is emptied while the token and the sequence
  // still exist. The services go too, since their lambdas hold this fixture's address.
  ~EditorCommandsTest() override {
    view.SetObject(token, nullptr);
    clipboard.Clear(token);
    SetEditorCommandServices({});
  }

  // Inserts through an edit scope directly, not through a command, so no undo step is recorded and
  // Steps() starts at 0 in the tests.
  void AddNote(std::int64_t at) {
    auto* n = CreateEventOf<NoteEvent>();
    n->position = at;
    n->length = 2048;
    n->note = 60;
    n->velocity = 100;
    n->releaseVelocity = 64;
    EventEditScope scope(token, *notes);
    scope.Begin();
    scope.Insert(n, nullptr);
    scope.Commit();
  }

  bool Key(int key, int flags = 0) { return view.OnKeyDown(key, flags); }
  int Events() const { return notes->GetEventCount(); }
  int Selected() const { return notes->GetSelectedEventCount(); }
  int Steps() { return notes->History().Count(); }

  // Declared before the view, so it is destroyed after it.
  Owned<Sequence> notes{new Sequence(token)};
  EditorView view{false};
  ObjectClipboard clipboard;
  std::vector<int> trackMenuCommands;
  bool trackMenuTakes = false;
};

TEST(EditorCommandTable, EveryIdOfTheRangeHasItsEntry) {
  int handled = 0;
  for (int id = kFirstEditorCommand; id <= kLastEditorCommand; ++id)
    if (EditorCommandOf(id) != EditorCommand::NotHandled) ++handled;
  // Counts every id that isn't left to others, including those merely consumed, so an entry
  // dropped from or added to the table changes the sum even if the samples below miss it.
  EXPECT_EQ(handled, 144);
  struct Case {
    int id;
    EditorCommand command;
  };
  // Several samples are neighbours, such as 33447 with a command and 33448 without one, so a table
  // shifted by a single id fails. 32963 is NotHandled because track commands are left to the route
  // past the view.
  const Case cases[] = {
      {32918, EditorCommand::NotHandled},     {32919, EditorCommand::ProjectProperties},
      {32921, EditorCommand::SaveProject},    {32963, EditorCommand::NotHandled},
      {33169, EditorCommand::SelectAllRange}, {33182, EditorCommand::NotHandled},
      {33198, EditorCommand::Insert},         {33207, EditorCommand::DeleteEvents},
      {33232, EditorCommand::Consumed},       {33276, EditorCommand::ProcessSound},
      {33366, EditorCommand::Tool},           {33374, EditorCommand::Tool},
      {33447, EditorCommand::LocateNextPoint}, {33448, EditorCommand::NotHandled},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorCommandOf(c.id), c.command) << c.id;
}

TEST_F(EditorCommandsTest, AnIdTheViewLeavesGoesToTheTrackMenuAndThenTheFrame) {
  FrameStandIn frame;
  view.SetParent(&frame);
  // Consumed counts as handled, which ends the route at the view: neither the menu nor the frame
  // may hear of it.
  EXPECT_TRUE(view.RouteCommand(33232));  // nudge: taken without effect
  EXPECT_TRUE(trackMenuCommands.empty());
  EXPECT_TRUE(frame.commands.empty());

  EXPECT_TRUE(view.RouteCommand(32963));  // a track command
  EXPECT_EQ(trackMenuCommands, std::vector<int>{32963});
  // The menu declined, so the same id shows up in both logs.
  EXPECT_EQ(frame.commands, std::vector<int>{32963});

  trackMenuTakes = true;
  EXPECT_TRUE(view.RouteCommand(32964));
  // Still 1, from the command before: once the menu takes an id, the frame isn't asked.
  EXPECT_EQ(frame.commands.size(), 1u);
  // The frame is a local and dies before the fixture's view, which must not keep it as its parent.
  view.SetParent(nullptr);
}

TEST_F(EditorCommandsTest, SelectAllDeleteUndoAndRedoByKeys) {
  EXPECT_TRUE(Key('A', kCtrl));
  EXPECT_EQ(Selected(), 4);
  EXPECT_TRUE(Key(kDelete));
  EXPECT_EQ(Events(), 0);
  // Selecting all was no step of its own; only the deletion counts.
  EXPECT_EQ(Steps(), 1);
  EXPECT_TRUE(Key('Z', kCtrl));
  EXPECT_EQ(Events(), 4);
  EXPECT_TRUE(Key('Y', kCtrl));
  EXPECT_EQ(Events(), 0);
  EXPECT_TRUE(Key('Z', kCtrl));
  EXPECT_EQ(Events(), 4);
}

TEST_F(EditorCommandsTest, CommandsWithNothingToWorkOnRecordNoStep) {
  // Nothing selected and no range: delete, mute, bundle, quantize, crop
  // segment, cut and paste from an empty clipboard.
  for (const int id : {33207, 33213, 33210, 33216, 33208, 33209, 33194, 33198, 33200}) {
    // The result says that the command belongs to the view, not that it changed something, so it
    // is true here as well.
    EXPECT_TRUE(view.ExecuteCommand(id)) << id;
    EXPECT_EQ(Steps(), 0) << id;
    EXPECT_EQ(Events(), 4) << id;
  }
  EXPECT_TRUE(Key(kDelete));  // used even with nothing to delete
  EXPECT_EQ(Steps(), 0);
}

TEST_F(EditorCommandsTest, SelectionCommandsPickEventsAndRanges) {
  // The range holds the notes at 4096 and 8192. The one at 16384 starts exactly at the end and is
  // left out, which gives 2.
  notes->SetSelectionRange(token, 4096, 16384);
  view.ExecuteCommand(33179);  // events in segment: the start in, the end out
  EXPECT_EQ(Selected(), 2);
  EXPECT_FALSE(notes->HasTimeSelection());  // selecting events clears the range
  view.ExecuteCommand(33175);               // invert
  EXPECT_EQ(Selected(), 2);
  // Inverting 2 of 4 gives 2 again, so the count alone proves nothing; the first note, at 0, was
  // outside the range and must be selected now.
  EXPECT_TRUE(notes->FirstEvent()->IsSelected());
  view.ExecuteCommand(33174);  // reset
  EXPECT_EQ(Selected(), 0);
  // The notes at 8192 and 16384 are picked: a note starting right at the cursor is included.
  notes->playPosition = 8192;
  view.ExecuteCommand(33172);  // from the cursor
  EXPECT_EQ(Selected(), 2);
  view.ExecuteCommand(33169);  // select all as a range
  EXPECT_EQ(notes->GetSelectionStart(), 0);
  EXPECT_EQ(notes->GetSelectionEnd(), notes->GetEndPosition());
}

TEST_F(EditorCommandsTest, CopyAndInsertAtThePlayPositionIsOneStep) {
  Key('A', kCtrl);
  EXPECT_TRUE(Key('C', kCtrl));
  EXPECT_EQ(clipboard.Events().size(), 4u);
  // With events selected, Ctrl+C copies those and leaves the track menu alone.
  EXPECT_TRUE(trackMenuCommands.empty());
  notes->playPosition = 32768;
  EXPECT_TRUE(Key('V', kCtrl));
  EXPECT_EQ(Events(), 8);
  EXPECT_EQ(Steps(), 1);
  // The copies keep their distances: the first, from 0, lands on the play position and the last,
  // from 16384, on 49152.
  EXPECT_EQ(notes->LastEvent()->position, 32768 + 16384);
  Key('Z', kCtrl);
  EXPECT_EQ(Events(), 4);
}

TEST_F(EditorCommandsTest, CtrlCWithoutSelectionCopiesTheFocusTrackThroughTheTrackMenu) {
  // No focus track without an arrangement: the menu is not asked.
  EXPECT_TRUE(Key('C', kCtrl));
  // The sequence shown is a note sequence and has no focus track to hand over, yet the key still
  // counts as used.
  EXPECT_TRUE(trackMenuCommands.empty());
  EXPECT_TRUE(clipboard.IsEmpty());
}

class ArrangementCommandsTest : public tarvik_test::ArrangementTest {
 protected:
  ArrangementCommandsTest() {
    focus = Add(0);
    arrangement->SetFocusTrack(token, focus);
    view.SetObject(token, arrangement);
    EditorCommandServices services;
    services.trackMenu = [this](EditorView&, int command, const ObjectRef& track) {
      calls.emplace_back(command, static_cast<Track*>(track.Get()));
      return true;
    };
    SetEditorCommandServices(std::move(services));
  }
  // Same order as in the fixture above: the view and clipboard let go of the model first, then the
  // lambdas holding this object are dropped.
  ~ArrangementCommandsTest() override {
    view.SetObject(token, nullptr);
    clipboard.Clear(token);
    SetEditorCommandServices({});
  }
  // The commands' clipboard is this one (and no track menu).
  void UseClipboard() {
    EditorCommandServices services;
    services.clipboard = [this] { return &clipboard; };
    SetEditorCommandServices(std::move(services));
  }

  Track* focus = nullptr;
  ObjectClipboard clipboard;
  EditorView view{false};
  std::vector<std::pair<int, Track*>> calls;
};

TEST_F(ArrangementCommandsTest, CopyAndCutWithoutSelectionGoToTheTrackMenuForTheFocusTrack) {
  EXPECT_TRUE(view.OnKeyDown('C', kCtrl));
  EXPECT_TRUE(view.OnKeyDown('X', kCtrl));
  EXPECT_TRUE(view.OnKeyDown('N', kAlt));
  EXPECT_TRUE(view.ExecuteCommand(32963));  // a track command of the route
  // Cut and copy turn into the track commands 33182 and 33184 as no event is selected. Alt+N and
  // the direct call both arrive as 32963, and all four carry the focus track.
  const std::vector<std::pair<int, Track*>> expected = {{33184, focus}, {33182, focus}, {32963, focus}, {32963, focus}};
  EXPECT_EQ(calls, expected);
}

TEST_F(ArrangementCommandsTest, KAndTheKeypadPointSwitchRecordingAndUTheMetronomeOfThePlayObject) {
  tarvik_test::TransportTestHost host;
  TransportController transport(host);
  EditorCommandServices services;
  services.transport = [&transport] { return &transport; };
  SetEditorCommandServices(std::move(services));
  constexpr int kDecimal = 0x6E;
  struct Case {
    int key, flags;
    bool used, recording, metronome;
  };
  // Each row presses a key and shows what the engine then holds; the
  // keypad point takes any modifiers, K and U none.
  const Case cases[] = {{'K', 0, true, true, false},
                        {'K', 0, true, false, false},
                        {kDecimal, kKeyKeypad, true, true, false},
                        {'U', 0, true, true, true},
                        {kDecimal, kCtrl | kKeyKeypad, true, false, true},
                        {'U', 0, true, false, false},
                        {'K', kCtrl, false, false, false},
                        {'U', kShift, false, false, false}};
  // The rows build on each other, as each key toggles what the rows before left. Recording goes
  // on, off, on by the third row; U then adds the metronome without touching it, and the fifth row
  // ends recording while the metronome stays. The last two rows are refused and must change
  // nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(view.OnKeyDown(c.key, c.flags), c.used) << c.key << " " << c.flags;
    // The engine's state is read only after its pending commands have been dispatched; without
    // this the checks would see the state from before the key.
    host.rig.engine.DispatchCommands();
    EXPECT_EQ(host.rig.engine.RecordTarget() == arrangement, c.recording) << c.key << " " << c.flags;
    EXPECT_EQ(host.rig.engine.Core().MetronomeObject() == arrangement, c.metronome) << c.key << " " << c.flags;
  }
}

TEST_F(ArrangementCommandsTest, ParameterEventPropertiesOpenOnTheFirstSelectedEventWithAParameter) {
  std::vector<Event*> opened;
  EditorCommandServices services;
  services.parameterEventProperties = [&](EditorView&, Event* event) { opened.push_back(event); };
  SetEditorCommandServices(std::move(services));
  auto* orphan = CreateEventOf<ParamEvent>();
  // The null parameter is the point of this event: it is selected and of the right type but has
  // nothing to show properties for.
  orphan->Set(0, 10, nullptr, focus);
  auto* event = CreateEventOf<ParamEvent>();
  event->Set(100, 20, MakeObject<Parameter>(), focus);
  {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(orphan, nullptr);
    scope.Insert(event, nullptr);
    scope.SetSelected(orphan, true);
    scope.Commit();
  }
  EXPECT_TRUE(view.ExecuteCommand(33268));
  EXPECT_TRUE(opened.empty()) << "an event without a parameter has no properties";
  {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    // The selection moves from one event to the other in a single scope, so exactly one is
    // selected for the second call too.
    scope.SetSelected(orphan, false);
    scope.SetSelected(event, true);
    scope.Commit();
  }
  EXPECT_TRUE(view.ExecuteCommand(33268));
  EXPECT_EQ(opened, (std::vector<Event*>{event}));
}

TEST_F(ArrangementCommandsTest, ExportArrangementRendersTheChainEndOfTheFirstTrack) {
  // The first track hosts an effect chain; the bounce track, if any, lies
  // anywhere up from the chain's end.
  Track* end = Add(1);
  // Chain ends come from the rebuilt structure, so the track just added at level 1 counts as the
  // end only after this call.
  arrangement->RebuildTrackStructure(token);
  ASSERT_EQ(focus->ChainEnd(), end);
  std::vector<Track*> exported;
  EditorCommandServices services;
  services.exportBouncedAudio = [&](EditorView&, const ObjectRef& track) {
    exported.push_back(static_cast<Track*>(track.Get()));
  };
  SetEditorCommandServices(std::move(services));
  EXPECT_TRUE(view.ExecuteCommand(32945));
  // The command starts from the first track but must hand over the end of its chain, not that
  // track itself.
  EXPECT_EQ(exported, (std::vector<Track*>{end}));
}

TEST_F(ArrangementCommandsTest, CopiedTracksGoAfterTheFocusTracksGroupOrLastAndBecomeTheFocusTrack) {
  UseClipboard();
  Track* child = Add(1);
  Track* other = Add(0);
  for (auto [track, name] : {std::pair{focus, L"Focus"}, {child, L"Child"}, {other, L"Other"}}) track->SetName(token, name);
  clipboard.CopyTracks(token, *other, false, false);
  // Renamed after copying: the copy keeps "Other" and the original becomes "Last", so the order
  // strings can tell them apart.
  other->SetName(token, L"Last");
  auto order = [this] {
    std::wstring names;
    for (Track* t = arrangement->FirstTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      names += t->GetName() + L":" + std::to_wstring(t->GetLevel()) + L" ";
    return names;
  };
  // The exclusive token is given up while the command runs and taken again before the test touches
  // the model.
  token.Release();
  EXPECT_TRUE(view.ExecuteCommand(33185));
  token.AcquireExclusive();
  // The copy goes behind Child, not directly behind Focus, because a track's children count as
  // part of its group; it stays at level 0.
  EXPECT_EQ(order(), L"Focus:0 Child:1 Other:0 Last:0 ");
  EXPECT_EQ(arrangement->GetFocusTrack(), arrangement->TrackAfter(child));
  ASSERT_EQ(arrangement->History().Count(), 1);
  EXPECT_EQ(arrangement->History().LastDone()->GetName(), L"Insert track");

  // Add New Track from Clipboard: after the last track, even with a focus
  // track; undo takes each insert back.
  token.Release();
  EXPECT_TRUE(view.ExecuteCommand(33187));
  token.AcquireExclusive();
  EXPECT_EQ(order(), L"Focus:0 Child:1 Other:0 Last:0 Other:0 ");
  // The two inserts were separate steps, so it takes two undos to remove both copies.
  EXPECT_TRUE(Undo());
  EXPECT_TRUE(Undo());
  EXPECT_EQ(order(), L"Focus:0 Child:1 Last:0 ");
}

TEST_F(ArrangementCommandsTest, ACopiedEffectChainBecomesTheFocusTracksNewEffectTrack) {
  UseClipboard();
  Track* other = Add(0);
  // The action puts a new track above other, so that track is found as the parent of the action's
  // child.
  auto* effect = Perform(std::make_unique<NewEffectTrackAction>(token, *arrangement, nullptr, other))->Child()->GetParent();
  ASSERT_EQ(effect->GetChainChild(), other);
  clipboard.CopyTracks(token, *effect, false, false);
  // Creating the effect track left a step of its own; clearing it lets the count below stand for
  // the insert alone.
  arrangement->History().Clear();
  token.Release();
  EXPECT_TRUE(view.ExecuteCommand(33186));
  token.AcquireExclusive();
  Track* inserted = arrangement->GetFocusTrack();
  ASSERT_NE(inserted, focus);
  // The copied effect sits directly above the focus track, without the track it was copied from in
  // between, and pushes the focus track from level 0 to 1.
  EXPECT_EQ(inserted->GetChainChild(), focus);
  EXPECT_EQ(inserted->GetLevel(), 0);
  EXPECT_EQ(focus->GetLevel(), 1);
  ASSERT_EQ(arrangement->History().Count(), 1);
  EXPECT_EQ(arrangement->History().LastDone()->GetName(), L"Insert effect track");
}

TEST_F(EditorCommandsTest, CutEventsAndCropSegment) {
  Key('A', kCtrl);
  EXPECT_TRUE(Key('X', kCtrl));
  EXPECT_EQ(Events(), 0);
  EXPECT_EQ(clipboard.Events().size(), 4u);
  // Undo brings the notes back for the second half of the test.
  Key('Z', kCtrl);
  ASSERT_EQ(Events(), 4);

  // The notes at 4096 and 8192 lie in the range and survive. Everything moves down by 4096, so
  // they end at 0 and 4096 and the range becomes 0 to 8192.
  notes->SetSelectionRange(token, 4096, 12288);
  view.ExecuteCommand(33209);  // crop segment
  EXPECT_EQ(notes->GetSelectionStart(), 0);
  EXPECT_EQ(notes->GetSelectionEnd(), 8192);
  EXPECT_EQ(Events(), 2);
  EXPECT_EQ(notes->FirstEvent()->position, 0);
}

TEST_F(EditorCommandsTest, InvertingVelocitiesKeepsThePitchesAndInvertingNotesTheVelocities) {
  {
    EventEditScope scope(token, *notes);
    scope.Begin();
    // Gives the notes 55, 60, 65 and 70 as both pitch and velocity. With the fixture's equal
    // values, reversing would change nothing and the checks for a difference would fail.
    int pitch = 50;
    for (Event* e = notes->FirstEvent(); e != nullptr; e = notes->NextEvent(e)) {
      static_cast<NoteEvent*>(e)->note = static_cast<std::uint8_t>(pitch += 5);
      static_cast<NoteEvent*>(e)->velocity = static_cast<std::uint8_t>(pitch);
    }
    scope.Commit();
  }
  auto read = [this](bool pitches) {
    std::vector<int> values;
    for (Event* e = notes->FirstEvent(); e != nullptr; e = notes->NextEvent(e))
      values.push_back(pitches ? static_cast<NoteEvent*>(e)->note : static_cast<NoteEvent*>(e)->velocity);
    return values;
  };
  Key('A', kCtrl);
  const std::vector<int> pitches = read(true), velocities = read(false);
  for (const int id : {33228, 33229}) {  // invert, reverse velocities
    view.ExecuteCommand(id);
    EXPECT_EQ(read(true), pitches) << id;
    EXPECT_NE(read(false), velocities) << id;
    // Each command has to start from the original values, or the comparison with the saved lists
    // would mix the effects of two.
    Key('Z', kCtrl);
  }
  for (const int id : {33226, 33227}) {  // invert, reverse notes
    view.ExecuteCommand(id);
    EXPECT_EQ(read(false), velocities) << id;
    EXPECT_NE(read(true), pitches) << id;
    Key('Z', kCtrl);
  }
  EXPECT_EQ(read(true), pitches);
}

TEST_F(EditorCommandsTest, MuteKeyTogglesBetweenMuteAndUnmute) {
  Key('A', kCtrl);
  Key('M', kCtrl);
  for (Event* e = notes->FirstEvent(); e != nullptr; e = notes->NextEvent(e)) EXPECT_TRUE(e->IsMuted());
  // All selected notes are muted by now, so the same key unmutes them, as a second step.
  Key('M', kCtrl);
  for (Event* e = notes->FirstEvent(); e != nullptr; e = notes->NextEvent(e)) EXPECT_FALSE(e->IsMuted());
  EXPECT_EQ(Steps(), 2);
}

TEST_F(EditorCommandsTest, ToolCommandsAndGridKeys) {
  // The tool is the id less 33365: 33368 gives 3, and 33374, the last tool id, gives 9.
  view.ExecuteCommand(33368);
  EXPECT_EQ(view.Tool(), 3);
  view.ExecuteCommand(33374);
  EXPECT_EQ(view.Tool(), 9);

  struct Case {
    std::int32_t from;
    bool finer;
    std::int32_t to;
  };
  // The last hex digit is the step, 0 to 7, and finer stops at 7. Coarser from step 0 falls to
  // 0x00 from 0x10 and 0x20 alike, but finer from 0x00 goes only to 0x10, so the way down from
  // 0x20 isn't retraced.
  const Case cases[] = {
      {0x00, false, 0x00}, {0x00, true, 0x10}, {0x10, false, 0x00}, {0x14, true, 0x15},
      {0x17, true, 0x17},  {0x23, false, 0x22}, {0x20, false, 0x00}, {0x26, true, 0x27},
  };
  for (const Case& c : cases) {
    view.SetGrid(c.from);
    ASSERT_EQ(view.Grid(), c.from);
    // The key counts as used even where the grid is at its limit and stays as it is.
    EXPECT_TRUE(Key(c.finer ? 'F' : 'D', kShift));
    EXPECT_EQ(view.Grid(), c.to) << std::hex << c.from << (c.finer ? " finer" : " coarser");
  }
  const bool snap = view.SnapEnabled();
  Key('A');
  EXPECT_NE(view.SnapEnabled(), snap);
}

TEST_F(EditorCommandsTest, RangeKeysZoomBackAndScrollWithinTheLimits) {
  for (const std::int64_t length : {65536, 100000, 12345}) {
    // Zooming in takes off a fifth, and a quarter of the rest puts it back: 65536 loses 13107, and
    // 52429 / 4 is 13107 again. With a remainder of 4 the rounding breaks this: 9 shrinks to 8,
    // but 8 + 2 is 10.
    ASSERT_NE(length % 5, 4);
    view.SetTimeRange(1000, 1000 + length);
    Key(kLeft, kCtrl | kAlt);
    EXPECT_EQ(view.GetVisibleLength(), length - length / 5);
    Key(kRight, kCtrl | kAlt);
    EXPECT_EQ(view.GetVisibleLength(), length) << length;
    EXPECT_EQ(view.GetVisibleStart(), 1000);
  }
  view.SetTimeRange(0, 65536);
  Key(kLeft, kAlt | kShift);
  // The range already starts at 0, and scrolling left must not take it below.
  EXPECT_EQ(view.GetVisibleStart(), 0);
  Key(kRight, kAlt | kShift);
  // One scroll is a sixteenth of the visible length, 65536 / 16.
  EXPECT_EQ(view.GetVisibleStart(), 4096);
  // A range zoomed in to a few ticks still zooms out and scrolls, a tick a
  // step at the least.
  for (const std::int64_t length : {1, 2, 3, 15}) {
    // Here the plain divisions reach 0, for instance 3 / 4 when zooming or 15 / 16 when scrolling,
    // and without a minimum of one tick the key would do nothing.
    view.SetTimeRange(1000, 1000 + length);
    ASSERT_EQ(view.GetVisibleLength(), length);
    Key(kRight, kCtrl | kAlt);
    EXPECT_GT(view.GetVisibleLength(), length) << "zoomed out from " << length;
    view.SetTimeRange(1000, 1000 + length);
    Key(kRight, kAlt | kShift);
    EXPECT_GT(view.GetVisibleStart(), 1000) << "scrolled right from a range of " << length;
    Key(kLeft, kAlt | kShift);
    EXPECT_EQ(view.GetVisibleStart(), 1000) << "and back";
  }
  view.SetTimeRange(4096, 4096 + 65536);
  // Auto-repeat scrolls on; Space held down does not toggle again.
  Key(kRight, kAlt | kShift | kKeyRepeat);
  EXPECT_EQ(view.GetVisibleStart(), 8192);
  EXPECT_FALSE(Key(0x20, kKeyRepeat));
}

TEST_F(EditorCommandsTest, TheHistoryMenusListTheStepsWithTheirAgesAndUndoUpToTheChosenOne) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the 999 milliseconds are cut off, not
  // rounded up.
  EXPECT_EQ(history_menus::ItemText(3725 * 1000 + 999, L"Mute events"), L"01:02:05    Mute events");
  RecordingMenuSink sink;
  {
    MenuBuilder empty(sink);
    EXPECT_FALSE(history_menus::AddItems(empty, notes->History(), false, 0));
  }
  Key('A', kCtrl);
  Key('M', kCtrl);  // mute
  Key('N', kCtrl);  // bundle
  Key(kDelete);
  ASSERT_EQ(Steps(), 3);
  // The time is derived from the newest step instead of a clock, so its age is exactly 61 seconds,
  // shown as 00:01:01.
  const std::uint32_t now = notes->History().Last()->GetTimeStamp() + 61000;
  {
    MenuBuilder menu(sink);
    ASSERT_TRUE(history_menus::AddItems(menu, notes->History(), false, now));
    ASSERT_EQ(sink.log.size(), 3u);
    EXPECT_EQ(sink.log[0].substr(sink.log[0].find(L' ') + 1), L"00:01:01    " + notes->History().Last()->GetName());
    // Ids count up from 33456 with the newest step first, so the oldest of the three has 33458.
    EXPECT_NE(sink.log[0].find(L"33456 "), std::wstring::npos);
    EXPECT_NE(sink.log[2].find(L"33458 "), std::wstring::npos);
  }
  history_menus::RunChoice(view, 33457, false);  // the second item: two steps
  EXPECT_EQ(Events(), 4);
  // Two steps back undo the deletion and the bundling; muting, the oldest step, remains.
  EXPECT_TRUE(notes->FirstEvent()->IsMuted());
  sink.log.clear();
  {
    MenuBuilder redo(sink);
    ASSERT_TRUE(history_menus::AddItems(redo, notes->History(), true, now));
    EXPECT_EQ(sink.log.size(), 2u);
  }
  // Redo counts the same way, so the second item redoes the bundling and then the deletion.
  history_menus::RunChoice(view, 33457, true);
  EXPECT_EQ(Events(), 0);
}

TEST_F(EditorCommandsTest, TheAddTrackMenuListsTheTemplatesUnderItsCaption) {
  RecordingMenuSink sink;
  {
    MenuBuilder plain(sink);
    add_track_menu::Build(plain, false);
  }
  EXPECT_EQ(sink.log.size(), 1u);  // only "Add New Track"
  EditorCommandServices services;
  services.hasTrackTemplates = [] { return true; };
  services.addTrackTemplateItems = [](MenuBuilder& menu, int first) {
    menu.AddItemLiteral(first, L"Strings");
    // A single & in a menu text marks the access key on Windows, so a literal one has to come out
    // doubled, as in the expected line below.
    menu.AddItemLiteral(first + 1, L"Drums & Bass");
  };
  SetEditorCommandServices(std::move(services));
  sink.log.clear();
  {
    MenuBuilder menu(sink);
    add_track_menu::Build(menu, true);
  }
  // What each line appends, without the menu's number (item texts come
  // from the catalogue).
  const std::vector<std::wstring> expected = {L"32964 ", L"33187 ", L"---", L"32965 ", L"grey 32965",
                                              L"33456 Strings", L"33457 Drums && Bass"};
  // The lines are read by index below, so a wrong count must end the test here.
  ASSERT_EQ(sink.log.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::wstring line = sink.log[i].substr(sink.log[i].find(L':') + 1);
    EXPECT_EQ(line.substr(0, expected[i].size()), expected[i]) << i;
  }
}

TEST_F(EditorCommandsTest, SaveProjectSavesAndKeepsThePictureOfTheWindowInsideProjectContent) {
  Owned<Project> project{new Project()};
  // The fixture gives up the sequence as it joins the project, so that the two don't both own it;
  // the view keeps showing it, and the project is found through it.
  notes.release()->AttachChild(token, *project, nullptr);
  std::vector<std::wstring> stored;
  int saves = 0;
  EditorCommandServices services;
  services.saveProject = [&](const ObjectRef& saved) {
    EXPECT_EQ(saved.Get(), project.get());
    ++saves;
    return true;
  };
  services.captureWindow = [](Widget&, Bitmap&) { return true; };
  services.storeProjectImage = [&](const std::wstring& path, Bitmap&) { stored.push_back(path); };
  SetEditorCommandServices(std::move(services));
  project->SetFilePath(token, L"C:\\Songs\\Song.tarvik");

  EXPECT_TRUE(view.ExecuteCommand(32921));
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(stored.empty());  // not inside a project window's content

  Widget content;
  // This id is what makes the widget count as a project window's content; in the first save the
  // view had no such parent, so no picture was stored.
  content.id = 65600;
  view.SetParent(&content);
  EXPECT_TRUE(Key('S', kCtrl));
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(stored, std::vector<std::wstring>{L"C:\\Songs\\Song.tarvik"});
  // Both the content widget and the project are locals that go before the fixture's view, so the
  // view is taken off them first.
  view.SetParent(nullptr);
  view.SetObject(token, nullptr);
}

// Saving lets messages through, so the window may be torn down before the
// save returns: where the picture goes is decided before, from the view as
// it was captured, and the view is not asked again.
TEST_F(EditorCommandsTest, SaveProjectKeepsThePictureWhenTheWindowGoesWhileSaving) {
  Owned<Project> project{new Project()};
  notes.release()->AttachChild(token, *project, nullptr);
  std::vector<std::wstring> stored;
  Widget content;
  content.id = 65600;
  EditorCommandServices services;
  services.saveProject = [&](const ObjectRef&) {
    view.SetParent(nullptr);  // the window closed meanwhile
    return true;
  };
  services.captureWindow = [](Widget&, Bitmap&) { return true; };
  services.storeProjectImage = [&](const std::wstring& path, Bitmap&) { stored.push_back(path); };
  SetEditorCommandServices(std::move(services));
  project->SetFilePath(token, L"C:\\Songs\\Song.tarvik");
  view.SetParent(&content);

  EXPECT_TRUE(view.ExecuteCommand(32921));
  // A view without a parent stores no picture, as the test above shows, so the path can be here
  // only if the place was settled before the save callback ran.
  EXPECT_EQ(stored, std::vector<std::wstring>{L"C:\\Songs\\Song.tarvik"});
  view.SetObject(token, nullptr);
}

}  // namespace
