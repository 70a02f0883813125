// The capture of a recording pass: the record spans of the record target,
// MIDI from the input ring into note, controller and SysEx records of the
// receiving tracks, the record filters, the hosted devices' output and
// parameter changes, and the punch-in of the recording-now state.

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "devices/hosting/hosted_device.h"
#include "devices/hosting/output_event_queue.h"
#include "devices/hosting/parameter_change_queue.h"
#include "engine/devices/midi_input_event_ring.h"
#include "engine/devices/midi_input_thread.h"
#include "engine/playback/recording/recorder.h"
#include "engine/playback/routing/routing_instances.h"
#include "engine/players/timed_player.h"
#include "model/devices/device_definition.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/sequences/undo_history.h"
#include "tests/engine/devices/render_midi_fixture.h"

namespace tarvik_test {
namespace {

// A hosted device that hands out the parameter changes and output events a
// test queued.
class CaptureTestDevice final : public HostedDevice {
 public:
  explicit CaptureTestDevice(std::int32_t kind) : HostedDevice(kind) {}
  void Process(const AudioBlock&) override {}
  bool PopParameterChange(ParameterChange& change) override { return PopFrom(changes, change); }
  bool PopOutputEvent(OutputEvent& event) override { return PopFrom(outputs, event); }

  std::deque<ParameterChange> changes;
  std::deque<OutputEvent> outputs;

 private:
  template <class T>
  static bool PopFrom(std::deque<T>& queue, T& out) {
    // An empty queue gives false and leaves `out` untouched, so a caller can pop in a loop until
    // nothing is left. Entries come out in the order the test pushed them.
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
  }
};

// Knows a single pairing of one track and one device. The track is matched by address, so while
// `owner` is still null no track finds an instance.
class CaptureTestInstances final : public RoutingInstances {
 public:
  HostedDevice* FindInstance(LockToken&, const Track& track) override {
    return &track == owner ? device : nullptr;
  }
  void ForEachInstance(const std::function<void(HostedDevice&)>& visit) override {
    if (device != nullptr) visit(*device);
  }
  const Track* owner = nullptr;
  HostedDevice* device = nullptr;
};

// Sets up one track that listens on "Loop A" and an open record span. The base constructor has put
// the clock at 0, so the span starts at 0 and the small times the tests use, such as 100, fall
// inside it.
class RecordingCaptureTest : public RenderMidiTest {
 protected:
  RecordingCaptureTest() {
    definition = MakeObject<DeviceDefinition>();
    // The input side of this mapping does not filter on a channel, which is why messages on
    // channels 2 and 4 reach the track in the tests below.
    mapping = OutputMapping(0, true);
    mapping->SetDeviceDefinition(token, definition);
    track = TrackOn(mapping);
    // Routes are built from the mappings as they are at this moment, so a test that adds a track
    // or an input mapping has to build them again.
    core.BuildInputRoutes(token);
    core.SetRecordTarget(token, arrangement);
  }

  Parameter* DefineParameter(std::uint8_t kind, std::uint8_t number, std::int32_t from, std::int32_t to) {
    auto* p = MakeObject<Parameter>(definition);
    p->SetKind(token, kind);
    p->SetControllerNumber(token, number);
    p->SetRange(token, from, to, from, 0);
    return p;
  }

  // A message as the MIDI input thread leaves it in the ring (port 0).
  void Receive(std::int64_t time, std::uint8_t status, std::uint8_t d1, std::uint8_t d2 = 0) {
    // The message is written in place into the ring's slot. Publish comes last, once every field
    // is filled in, because it hands the slot to the reading side.
    MidiInputEvent& slot = devices.InputRing().NextSlot();
    slot.time = time;
    slot.portIndex = 0;
    slot.status = status;
    slot.data1 = d1;
    slot.data2 = d2;
    // Drops any buffer a SysEx may have left in this slot, so that a short message does not carry
    // one along.
    slot.sysEx.reset();
    devices.InputRing().Publish();
  }
  void ReceiveSysEx(std::int64_t time, std::vector<std::uint8_t> bytes) {
    MidiInputEvent& slot = devices.InputRing().NextSlot();
    slot.time = time;
    slot.portIndex = 0;
    slot.status = 0xF0;
    // The slot gets a buffer of its own, since `bytes` is gone when this function returns.
    slot.sysEx = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), slot.sysEx.get());
    slot.sysExLength = std::int64_t(bytes.size());
    devices.InputRing().Publish();
  }

  Recorder& recorder() { return core.Recording(); }
  template <class List>
  static std::size_t Count(const List& list) {
    // The lists are linked through their records, so the count is a walk from First until Next
    // gives null.
    std::size_t n = 0;
    for (auto* r = list.First(); r != nullptr; r = list.Next(r)) ++n;
    return n;
  }
  // The values of the completed controller records, in order.
  std::vector<std::int32_t> ControllerValues() {
    std::vector<std::int32_t> values;
    for (auto* r = recorder().Controllers().First(); r != nullptr; r = recorder().Controllers().Next(r))
      values.push_back(r->value);
    return values;
  }

  DeviceDefinition* definition = nullptr;
  DeviceMap* mapping = nullptr;
  Track* track = nullptr;
};

TEST_F(RecordingCaptureTest, RecordSpansOpenAtATargetAndCloseAtTheNextOrAtNone) {
  // Closes the span the fixture opened and empties the list, so that the indices 0 and 1 below
  // belong to this test's own spans.
  core.SetRecordTarget(token, nullptr);
  core.RecordSpans().clear();
  auto* other = new Arrangement(token);
  other->AttachChild(token, *project, nullptr);

  // The clock counts milliseconds and the spans microseconds: 1000 here becomes a start of
  // 1000000.
  gRenderMidiClockMs = 1000;
  core.SetRecordTarget(token, arrangement);
  gRenderMidiClockMs = 2000;
  core.SetRecordTarget(token, arrangement);  // the same target again: nothing
  core.recordTargetEnded = true;
  core.SetRecordTarget(token, other);
  EXPECT_FALSE(core.recordTargetEnded) << "a new target clears the ended flag";
  // One span for each change of target. Had the repeated target at 2000 ms opened another, there
  // would be three.
  ASSERT_EQ(core.RecordSpans().size(), 2u);
  EXPECT_EQ(core.RecordSpans()[0].start, 1000000);
  EXPECT_EQ(core.RecordSpans()[0].end, 2000000) << "the old span closes at the new one's start";
  EXPECT_EQ(core.RecordSpans()[1].object.Get(), other);
  // A span that is still open has kNever as its end. Setting no target replaces it with the time
  // of that call, 3500 ms or 3500000.
  EXPECT_EQ(core.RecordSpans()[1].end, EventPlayer::kNever);

  gRenderMidiClockMs = 3500;
  core.SetRecordTarget(token, nullptr);
  EXPECT_EQ(core.RecordSpans()[1].end, 3500000);
  EXPECT_FALSE(core.IsRecording());
}

TEST_F(RecordingCaptureTest, NotesOpenAndCloseOnePerReceivingRoute) {
  // A second route of the same track on the port: its input mapping.
  track->SetInputMap(token, InputMapping());
  // The fixture built the routes before the input mapping was set. Now the device mapping and the
  // input mapping each give the track a route, so every message is recorded twice.
  core.BuildInputRoutes(token);
  ASSERT_EQ(Input().routes.size(), 2u);

  // The low four bits of the status are the channel counted from 0, so 0x92 is a note-on and 0x82
  // a note-off on channel 2.
  Receive(100, 0x92, 60, 100);
  Receive(150, 0x92, 62, 90);
  Receive(200, 0x82, 61, 30);  // no open note: nothing changes
  Receive(300, 0x92, 60, 0);   // velocity 0 closes the note
  core.CaptureMidi(token);

  EXPECT_TRUE(devices.InputRing().Empty()) << "every message is consumed";
  EXPECT_EQ(Count(recorder().OpenNotes()), 2u) << "note 62, once per route";
  ASSERT_EQ(Count(recorder().ClosedNotes()), 2u);
  for (const RecordedNote* n = recorder().ClosedNotes().First(); n != nullptr; n = recorder().ClosedNotes().Next(n)) {
    EXPECT_EQ(n->note, 60);
    EXPECT_EQ(n->channel, 2);
    EXPECT_EQ(n->velocity, 100);
    EXPECT_EQ(n->releaseVelocity, 64) << "a note-on with velocity 0 releases with 64";
    EXPECT_EQ(n->noteOnTime, 100);
    EXPECT_EQ(n->noteOffTime, 300);
    EXPECT_EQ(n->track.Get(), track);
  }
  EXPECT_TRUE(recorder().HasDataToCommit());

  // Stopping empties the recorder of finished notes and of those still held. Two routes with one
  // open and one closed note each make the four records that the pool must at least hold
  // afterwards.
  core.StopAllPlayers(token);
  EXPECT_TRUE(recorder().OpenNotes().IsEmpty());
  EXPECT_TRUE(recorder().ClosedNotes().IsEmpty());
  EXPECT_GE(core.NotePool().Count(), 4u) << "the records went back to the pool";
}

TEST_F(RecordingCaptureTest, FourteenBitPairsAssembleFromLsbAndMsb) {
  // In MIDI the LSB of controllers 0 to 31 is sent as the controller 32 higher, so the parameter
  // on 7 also listens to 39.
  DefineParameter(parameter_kind::kController14Bit, 7, 0, 16383);
  DefineParameter(parameter_kind::kControlChange, 10, 0, 100);

  Receive(100, 0xB0, 39, 5);  // LSB first
  Receive(110, 0xB0, 7, 3);   // then its MSB
  Receive(120, 0xB0, 7, 2);   // an MSB alone
  Receive(130, 0xB0, 10, 120);  // a plain controller, clamped to its range
  Receive(140, 0xB0, 39, 9);  // an LSB alone waits
  Receive(150, 0xB0, 11, 1);  // no parameter: nothing
  core.CaptureMidi(token);

  // LSB 5 and MSB 3 give 5 + 3 * 128 = 389. The lone MSB 2 completes at once as 256, not 261, so
  // the earlier LSB is not used twice. The plain controller's 120 is cut to 100.
  EXPECT_EQ(ControllerValues(), (std::vector<std::int32_t>{5 | 3 << 7, 2 << 7, 100}));
  EXPECT_EQ(recorder().Controllers().First()->time, 110) << "the pair takes the MSB's time";
  // This is the LSB 9 from time 140, still waiting for its MSB.
  EXPECT_EQ(Count(recorder().OpenControllers()), 1u);
  core.StopAllPlayers(token);
  EXPECT_TRUE(recorder().OpenControllers().IsEmpty()) << "an unpaired LSB is discarded at the stop";
}

TEST_F(RecordingCaptureTest, ChannelMessagesCarryTheirValueClampedToTheParameter) {
  struct Case {
    std::uint8_t kind;
    std::uint8_t d1, d2;
    std::int32_t from, to;
    std::int32_t value;
  };
  // A pitch bend is d1 + d2 * 128 - 8192, so 0, 64 gives 0 and 127, 127 gives 8191; 0, 0 gives
  // -8192, which a range of -100 to 100 cuts to -100. Program change and channel pressure take
  // their value from d1, poly pressure from d2, because its d1 is the note.
  for (const Case& c : {Case{0xE0, 0, 64, -8192, 8191, 0}, Case{0xE0, 0, 0, -8192, 8191, -8192},
                        Case{0xE0, 0, 0, -100, 100, -100}, Case{0xE0, 127, 127, -8192, 8191, 8191},
                        Case{0xC0, 17, 0, 0, 127, 17}, Case{0xD0, 99, 0, 0, 50, 50}, Case{0xA0, 60, 70, 0, 127, 70}}) {
    Parameter* p = DefineParameter(c.kind, 60, c.from, c.to);
    // Poly pressure is matched by note, and its case sends note 60.
    p->SetNoteNumber(token, 60);
    Receive(100, std::uint8_t(c.kind | 4), c.d1, c.d2);
    core.CaptureMidi(token);
    ASSERT_EQ(ControllerValues().size(), 1u) << int(c.kind);
    EXPECT_EQ(ControllerValues()[0], c.value) << int(c.kind) << " " << int(c.d1) << " " << int(c.d2);
    EXPECT_EQ(recorder().Controllers().First()->channel, 4);
    EXPECT_EQ(recorder().Controllers().First()->parameter.Get(), p);
    // The records refer to the parameter, so they go first. The parameter is then deleted so that
    // the next case, often of the same kind, finds just its own with its own range.
    core.StopAllPlayers(token);
    p->Delete(token);
  }
}

TEST_F(RecordingCaptureTest, ASysExMatchingATemplateBecomesAControllerValue) {
  auto* p = MakeObject<Parameter>(definition);
  p->SetKind(token, parameter_kind::kSysEx);
  p->SetSysExTemplate(token, L"F0 41 10 [VALUE] F7");
  p->SetRange(token, 0, 100, 0, 0);

  // The byte in the place of [VALUE] is 0x2A, so the recorded value is 42. The second message
  // differs from the template in its second byte, 0x43 instead of 0x41, and stays a SysEx.
  ReceiveSysEx(100, {0xF0, 0x41, 0x10, 0x2A, 0xF7});
  ReceiveSysEx(200, {0xF0, 0x43, 0x10, 0x2A, 0xF7});
  core.CaptureMidi(token);

  EXPECT_EQ(ControllerValues(), (std::vector<std::int32_t>{42}));
  // A SysEx carries no channel, and its controller record shows 0.
  EXPECT_EQ(recorder().Controllers().First()->channel, 0);
  ASSERT_EQ(Count(recorder().SysExMessages()), 1u) << "only the other message stays SysEx";
  const RecordedSysEx& kept = *recorder().SysExMessages().First();
  ASSERT_EQ(kept.length, 5);
  ASSERT_NE(kept.bytes, nullptr);
  EXPECT_EQ(kept.bytes[1], 0x43);
  EXPECT_EQ(kept.time, 200);
}

TEST_F(RecordingCaptureTest, ASysExForTwoTracksGivesEachItsOwnBytes) {
  // The second track takes the same input port, so one message in the ring has to serve both. Its
  // mapping has no device definition, which a plain SysEx record does not need.
  Track* second = TrackOn(OutputMapping(1, true));
  core.BuildInputRoutes(token);
  ReceiveSysEx(100, {0xF0, 0x43, 0x01, 0xF7});
  core.CaptureMidi(token);
  ASSERT_EQ(Count(recorder().SysExMessages()), 2u);
  const RecordedSysEx* a = recorder().SysExMessages().First();
  const RecordedSysEx* b = recorder().SysExMessages().Next(a);
  EXPECT_EQ(a->track.Get(), track);
  EXPECT_EQ(b->track.Get(), second);
  ASSERT_TRUE(a->bytes != nullptr && b->bytes != nullptr);
  // Two separate buffers: a record can be released without touching the bytes of the other.
  EXPECT_NE(a->bytes.get(), b->bytes.get());
  EXPECT_EQ(b->length, 4);
  EXPECT_EQ(b->bytes[2], 0x01);
}

TEST_F(RecordingCaptureTest, FiltersThatAreOffConsumeTheirMessagesWithoutRecords) {
  // A controller message without a matching parameter leaves no record, so each kind gets one.
  // Controller and note number 1 match the d1 of the cases below.
  for (std::uint8_t kind : {0xA0, 0xB0, 0xC0, 0xD0, 0xE0}) DefineParameter(kind, 1, -8192, 8191)->SetNoteNumber(token, 1);
  struct Case {
    // A pointer to the preference's member lets one loop switch each filter in turn.
    bool EnginePreferences::*filter;
    std::uint8_t status, d1;
  };
  for (const Case& c : {Case{&EnginePreferences::recordNoteOnOff, 0x90, 60},
                        Case{&EnginePreferences::recordPolyPressure, 0xA0, 1},
                        Case{&EnginePreferences::recordControlChange, 0xB0, 1},
                        Case{&EnginePreferences::recordProgramChange, 0xC0, 1},
                        Case{&EnginePreferences::recordChannelPressure, 0xD0, 1},
                        Case{&EnginePreferences::recordPitchBend, 0xE0, 1},
                        Case{&EnginePreferences::recordSysEx, 0xF0, 0}}) {
    // The same message is sent with the filter off and then on, which shows that the filter alone
    // decides whether a record appears.
    for (bool on : {false, true}) {
      core.preferences.*c.filter = on;
      if (c.status == 0xF0) ReceiveSysEx(100, {0xF0, 0x43, 0x01, 0xF7});
      else Receive(100, c.status, c.d1, 10);
      core.CaptureMidi(token);
      EXPECT_TRUE(devices.InputRing().Empty());
      // The note case sends no note-off, so a note that is still open already counts as data to
      // commit.
      EXPECT_EQ(recorder().HasDataToCommit(), on) << int(c.status) << (on ? " on" : " off");
      // Without this the data of one round would still be there in the next and spoil its check
      // with the filter off.
      core.StopAllPlayers(token);
    }
  }
}

TEST_F(RecordingCaptureTest, NothingIsRecordedWithoutAnArrangementSpanOrADevice) {
  TrackOn(nullptr);  // no mapping at all
  Receive(100, 0x90, 60, 100);
  // The fixture's track would take this note. With a Parameter in the newest span there is no
  // arrangement to record into, yet the message is still consumed.
  core.RecordSpans().back().object.Set(MakeObject<Parameter>());  // the newest span is no arrangement
  core.CaptureMidi(token);
  EXPECT_TRUE(recorder().OpenNotes().IsEmpty());
  EXPECT_TRUE(devices.InputRing().Empty());
}

class DeviceOutputCaptureTest : public RecordingCaptureTest {
 protected:
  // Replaces the previous device, so a test that calls this again must first clear the routing,
  // whose device record points to the old one.
  void UseDevice(std::int32_t kind) {
    device = std::make_unique<CaptureTestDevice>(kind);
    if (kind == kHostedReWireDevice) mapping->SetReWireDevice(token, L"Synth");
    else mapping->SetPluginFile(token, L"C:\\synth.dll", 1234, 0);
    // Set after the device is chosen, so that the mapping ends up with the fixture's definition
    // whatever the calls above do to it.
    mapping->SetDeviceDefinition(token, definition);
    instances.owner = track;
    instances.device = device.get();
    core.SetInstances(&instances);
    core.AddDeviceRecord(*device, *track);
  }
  // Runs before `instances` is destroyed and before the base fixture closes the core, so the core
  // no longer holds a pointer to it by then.
  ~DeviceOutputCaptureTest() override { core.SetInstances(nullptr); }

  CaptureTestInstances instances;
  std::unique_ptr<CaptureTestDevice> device;
};

TEST_F(DeviceOutputCaptureTest, PluginMidiOutIsRecordedOnlyWhenAskedReWireAlways) {
  struct Case {
    std::int32_t kind;
    bool recordPluginOut;
    bool recorded;
  };
  for (const Case& c : {Case{kHostedVstPlugin, false, false}, Case{kHostedVstPlugin, true, true},
                        Case{kHostedReWireDevice, false, true}}) {
    UseDevice(c.kind);
    core.preferences.recordPluginMidiOut = c.recordPluginOut;
    device->outputs.push_back({44100, 0, 0x93, 64, 80});
    device->outputs.push_back({44100, 0, 0xF8, 0, 0});  // system messages never
    core.CaptureMidi(token);
    // A recorded case must drain the queue. When the output is not recorded, the test accepts both
    // an emptied and an untouched queue.
    EXPECT_TRUE(device->outputs.empty() || !c.recorded);
    ASSERT_EQ(Count(recorder().OpenNotes()), c.recorded ? 1u : 0u) << c.kind << c.recordPluginOut;
    if (c.recorded) {
      const RecordedNote& n = *recorder().OpenNotes().First();
      // The note came from a device and not from a MIDI input port, which the record marks with
      // -1.
      EXPECT_EQ(n.portIndex, -1);
      EXPECT_EQ(n.channel, 3);
      EXPECT_EQ(n.track.Get(), track);
    }
    core.StopAllPlayers(token);
    core.ClearRouting(token);
  }
}

TEST_F(DeviceOutputCaptureTest, PluginParameterChangesAreRecordedEitherWay) {
  auto* p = MakeObject<Parameter>(definition);
  p->SetKind(token, parameter_kind::kPlugin);
  p->SetPluginParameterIndex(token, 3);
  UseDevice(kHostedVstPlugin);
  core.preferences.recordPluginMidiOut = false;
  device->changes.push_back({5000, 3, kParameterEndEdit, 1.5f});
  device->changes.push_back({5000, 4, kParameterValueChange, 0.5f});  // no parameter of index 4
  core.CaptureMidi(token);
  // For a plug-in parameter the record's value holds the kind of change, and the parameter's new
  // setting goes into `normalised`. The change of index 4 leaves no record.
  ASSERT_EQ(ControllerValues(), (std::vector<std::int32_t>{kParameterEndEdit}));
  const RecordedController& r = *recorder().Controllers().First();
  EXPECT_EQ(r.parameter.Get(), p);
  EXPECT_EQ(r.portIndex, -1);
  EXPECT_FLOAT_EQ(r.normalised, 1.0f) << "clamped to 0..1";
  // The device stamps its changes in milliseconds and the clock converts microseconds, hence 5000
  // becomes 5000000.
  EXPECT_EQ(r.time, core.Clock().InputStampToEngineTime(5000000));
}

TEST_F(RecordingCaptureTest, PunchInStartsRecordingOnceItsPositionHasPassed) {
  arrangement->SetTickBased(token, false);
  arrangement->SetSampleRate(token, 44100);
  arrangement->SetPunchStart(token, 44100);  // one second in
  arrangement->SetPunchInEnabled(token, true);
  gRenderMidiClockMs = 1000;
  // The fixture's span began at 0. Setting no target and then the arrangement again opens a new
  // one at 1000 ms.
  core.SetRecordTarget(token, nullptr);
  core.SetRecordTarget(token, arrangement);
  auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
  player->StartTopLevel(token, arrangement, nullptr, 0, 2000000);

  struct Step {
    std::int64_t time;
    bool recording;
  };
  // The player starts at 2000000 and the punch lies one second in, at 3000000. At exactly that
  // time recording is still off; one microsecond later it is on. The first step lies inside the
  // span but before the player starts.
  for (const Step& s : {Step{1500000, false}, Step{2500000, false}, Step{3000000, false}, Step{3000001, true},
                        Step{4000000, true}}) {
    core.UpdateRecordingFlag(token, s.time);
    EXPECT_EQ(core.IsRecording(), s.recording) << s.time;
  }
  EXPECT_TRUE(player->recordingActive);
  gRenderMidiClockMs = 5000;
  core.SetRecordTarget(token, nullptr);
  EXPECT_FALSE(core.IsRecording());
  // The player is still running beyond the punch position, but without an open span the update
  // must not switch recording on again.
  core.UpdateRecordingFlag(token, 6000000);
  EXPECT_FALSE(core.IsRecording()) << "the span ended";
  core.StopAllPlayers(token);
}

}  // namespace
}  // namespace tarvik_test

namespace tarvik_test {
namespace {

// From the loopback port through the MIDI input thread's recording ring,
// the capture and the commit onto an armed note track.
TEST_F(RecordingCaptureTest, NotesPlayedIntoTheInputPortBecomeATakeOnTheArmedTrack) {
  FakeMidiInputEngine inputEngine;  // engine time = the driver clock in microseconds
  MidiInputThread inputThread{inputEngine, devices};
  inputThread.SetCapture(true);
  track->SetRecordArm(token, true);
  // Input is stamped from the driver's clock and the core reads its own. Both must show the same
  // time here, or the notes would be shifted against the player's start.
  gRenderMidiClockMs = driver.nowMs;
  core.SetRecordTarget(token, nullptr);
  core.SetRecordTarget(token, arrangement);
  auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
  const std::int64_t origin = core.Now();
  player->StartTopLevel(token, arrangement, nullptr, 0, origin);

  driver.nowMs += 500;  // a beat at 120 bpm
  driver.DeliverLong(0, {0x90, 60, 100});
  // The input thread is stepped by hand after each message, so the message is read while the
  // driver's clock still shows its time.
  inputThread.Step();
  driver.nowMs += 250;
  driver.DeliverLong(0, {0x80, 60, 30});
  inputThread.Step();
  // Moves the core's clock 100 ms past the note-off, so that the commit happens after the note has
  // ended.
  gRenderMidiClockMs = driver.nowMs + 100;

  // The order matters: the capture turns the ring's messages into records, the update switches the
  // recording state on, and the commit then makes events from those records.
  core.CaptureMidi(token);
  core.UpdateRecordingFlag(token, core.Now());
  ASSERT_TRUE(core.IsRecording());
  core.CommitRecording(token, core.Now());

  const Event* take = track->FirstEvent();
  ASSERT_NE(take, nullptr);
  ASSERT_TRUE(take->IsSeq());
  EXPECT_EQ(take->position, 0) << "from the bar line";
  const auto* sequence = static_cast<const Sequence*>(take->GetSource());
  const Event* note = sequence->FirstEvent();
  ASSERT_NE(note, nullptr);
  ASSERT_TRUE(note->IsNote());
  EXPECT_EQ(static_cast<const NoteEvent*>(note)->note, 60);
  EXPECT_EQ(static_cast<const NoteEvent*>(note)->releaseVelocity, 30);
  const std::int64_t beat = kTicksPerWholeNote / 4;
  // The note was played 500 ms after the start, one beat into the take, and held for 250 ms, half
  // a beat. The tolerance of a hundredth of a beat is 5 ms.
  EXPECT_NEAR(double(note->position), double(beat), beat / 100.0);
  EXPECT_NEAR(double(note->length), double(beat / 2), beat / 100.0);
  // The whole take is a single undo step. Its name is compared by its beginning alone, as rfind
  // from position 0 can match nowhere else.
  ASSERT_EQ(arrangement->History().Count(), 1);
  EXPECT_EQ(arrangement->History().First()->GetName().rfind(L"Recording started at ", 0), 0u);
  core.StopAllPlayers(token);
}

}  // namespace
}  // namespace tarvik_test
