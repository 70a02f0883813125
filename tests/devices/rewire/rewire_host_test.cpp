#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "devices/rewire/rewire_host.h"
#include "tests/devices/rewire/rewire_test_engine.h"
#include "tests/support/temp_folder.h"

namespace {

namespace tr = transport_request;

ReWireEvent HostTestEvent(std::uint16_t type, std::int32_t first = 0, std::int32_t second = 0,
                          std::uint8_t flag = 0) {
  ReWireEvent event = {};
  event.type = type;
  if (type == kReWireLoopRequest) {
    ReWireLoopEvent loop = {};
    loop.type = type;
    loop.on = flag;
    loop.start = first;
    loop.end = second;
    std::memcpy(&event, &loop, sizeof loop);
  } else if (type == kReWireFurtherRequest) {
    event.bytes[0] = std::uint8_t(first);
    event.bytes[1] = std::uint8_t(second);
  } else {
    std::memcpy(event.bytes + 2, &first, 4);
    std::memcpy(event.bytes + 6, &second, 4);
  }
  return event;
}

ReWireEvent HostTestMidi(std::uint16_t bus, std::uint16_t channel, std::uint16_t type, std::uint16_t data1,
                         std::uint16_t data2, std::int32_t offset) {
  ReWireMidiEvent midi = {};
  midi.type = kReWireMidiEvent;
  midi.midiType = type;
  midi.samplePosition = offset;
  midi.target = {bus, channel};
  midi.data1 = data1;
  midi.data2 = data2;
  ReWireEvent event;
  std::memcpy(&event, &midi, sizeof midi);
  return event;
}

void ReturnHostTestEvents(TestReWireState& state, int device, const std::vector<ReWireEvent>& events) {
  for (std::size_t i = 0; i < events.size(); ++i) state.returnEvents[device][i] = events[i];
  state.returnEventCount[device] = std::uint32_t(events.size());
}

// Channel buffers of a device, published into its record as a device does.
struct HostTestBuffers {
  HostTestBuffers(ReWireHost& host, int device, int channels, int frames)
      : samples(std::size_t(channels), std::vector<float>(std::size_t(frames), 1.0f)) {
    for (int c = 0; c < channels; ++c) host.Record(device)->channelBuffers[std::size_t(c)] = samples[std::size_t(c)].data();
  }
  std::vector<std::vector<float>> samples;
};

void RequestHostTestChannels(ReWireHost& host, int device, int channels) {
  ReWireDeviceRecord& record = *host.Record(device);
  for (int c = 0; c < channels; ++c) SetBit(record.driveInput.requestedChannels, std::uint32_t(c));
  record.highestRequestedChannel = channels;
}

float HostTestPeak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace

TEST(ReWireHostOpen, AnswersOfTheEngineDecideWhetherItOpensAndWhatIsReported) {
  struct Case {
    ReWireResult answer;
    bool open;
    const wchar_t* text;  // null: no error pending
  };
  const Case cases[] = {
      {kReWireOk, true, nullptr},
      {kReWireUnableToLoadDll, false, nullptr},
      {kReWireDllNotFound, false, nullptr},
      {5, false, L"ReWire error:\n\nUnable to open device  (Open)"},
      {4242, false, L"ReWire error:\n\nError code 4242  (Open)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ReWireTestEngine engine;
    engine.State().answers[kTestCallOpen] = c.answer == kReWireOk ? 0 : c.answer;
    auto host = engine.MakeHost();
    host->SetAudioInfo(44100, 128);
    EXPECT_EQ(host->IsOpen(), c.open);
    EXPECT_EQ(host->DeviceCount(), c.open ? 2 : 0);
    std::wstring text;
    EXPECT_EQ(host->GetErrorText(text), c.text != nullptr);
    if (c.text != nullptr) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_FALSE(host->GetErrorText(text));
  }
}

TEST(ReWireHostOpen, WithoutAnInstalledEngineTheHostStaysClosedAndSilent) {
  tarvik_test::TempFolder folder;
  const std::wstring notADll = folder.Path(L"ReWire.dll");
  std::ofstream(std::filesystem::path(notADll)) << "not a library";
  for (const std::wstring& path : {folder.Path(L"missing.dll"), notADll, std::wstring()}) {
    auto host = ReWireTestEngine::MakeHost(path);
    host->SetAudioInfo(48000, 64);
    EXPECT_FALSE(host->IsOpen());
    std::wstring text;
    EXPECT_FALSE(host->GetErrorText(text));
  }
}

TEST(ReWireHostOpen, AnotherMixerStaysPendingAfterItsTextWasFetched) {
  ReWireTestEngine engine;
  engine.State().answers[kTestCallOpen] = kReWireAnotherMixer;
  auto host = engine.MakeHost();
  host->SetAudioInfo(48000, 64);
  for (int fetch = 0; fetch < 2; ++fetch) {
    std::wstring text;
    ASSERT_TRUE(host->GetErrorText(text));
    EXPECT_EQ(text, L"Another ReWire mixer application is already running. ReWire devices will not be available in "
                    L"this session.");
  }
}

TEST(ReWireHostOpen, AudioInfoOpensOnceAndPassesOnlyChanges) {
  ReWireTestEngine engine;
  auto host = engine.MakeHost();
  host->SetAudioInfo(48000, 64);
  TestReWireState& s = engine.State();
  EXPECT_EQ(s.calls[kTestCallOpen], 1);
  EXPECT_EQ(s.audioInfo.size, 12);
  EXPECT_EQ(s.audioInfo.sampleRate, 48000);
  EXPECT_EQ(s.audioInfo.blockSize, 64);
  host->SetAudioInfo(48000, 64);
  EXPECT_EQ(s.calls[kTestCallOpen], 1);
  EXPECT_EQ(s.calls[kTestCallSetAudioInfo], 0);
  host->SetAudioInfo(44100, 64);
  EXPECT_EQ(s.calls[kTestCallSetAudioInfo], 1);
  EXPECT_EQ(s.audioInfo.sampleRate, 44100);
  EXPECT_EQ(host->SampleRate(), 44100);
}

TEST(ReWireHostDevices, RecordsGiveNamesChannelsAndStereoPairs) {
  ReWireTestEngine engine;
  auto host = engine.OpenHost();
  std::wstring name;
  std::int32_t channels = 0;
  ASSERT_TRUE(host->GetDeviceInfo(0, name, channels));
  EXPECT_EQ(name, L"Tone A");
  EXPECT_EQ(channels, 4);
  ASSERT_TRUE(host->GetDeviceInfo(1, name, channels));
  EXPECT_EQ(name, L"Tone B");
  EXPECT_EQ(channels, 2);
  EXPECT_FALSE(host->GetDeviceInfo(2, name, channels));
  bool pair = false;
  ASSERT_TRUE(host->GetChannelName(0, 1, name, pair));
  EXPECT_EQ(name, L"Mix R");
  EXPECT_TRUE(pair);  // channel 1 belongs to pair 0
  ASSERT_TRUE(host->GetChannelName(0, 2, name, pair));
  EXPECT_EQ(name, L"Mix 3");
  EXPECT_FALSE(pair);
  EXPECT_FALSE(host->GetChannelName(0, 4, name, pair));
}

TEST(ReWireHostDevices, AChannelCountBeyondWhatADriveCarriesIsBounded) {
  ReWireTestEngine engine;
  engine.State().devices[0].channels = 100000;
  engine.State().devices[1].channels = -5;
  auto host = engine.OpenHost();
  std::wstring name;
  std::int32_t channels = 0;
  host->GetDeviceInfo(0, name, channels);
  EXPECT_EQ(channels, kReWireMaxChannels);
  host->GetDeviceInfo(1, name, channels);
  EXPECT_EQ(channels, 0);
  bool pair = false;
  EXPECT_FALSE(host->GetChannelName(0, 300, name, pair));
  ASSERT_TRUE(host->OpenDevice(0));
  std::vector<float> samples(64, 1.0f);
  host->Record(0)->channelBuffers.fill(samples.data());
  RequestHostTestChannels(*host, 0, 1);
  host->DriveAudio(0, 64);  // stays within the 256 buffer pointers of the drive
  EXPECT_EQ(engine.State().calls[kTestCallDriveAudio], 1);
}

TEST(ReWireHostDevices, OpeningLaunchesThePanelAndSizesTheReturnedEvents) {
  ReWireTestEngine engine;
  engine.State().devices[1].maxOutputEvents = 300;
  auto host = engine.OpenHost();
  ReWireSignalCount changed(host->DevicesChanged);
  ReWireSignalCount panel(host->PanelStateChanged);
  ASSERT_TRUE(host->OpenDevice(0));
  ASSERT_TRUE(host->OpenDevice(1));
  EXPECT_TRUE(host->OpenDevice(1));  // already open
  EXPECT_EQ(engine.State().calls[kTestCallOpenDevice], 2);
  EXPECT_EQ(engine.State().panelLaunched[0], 1);
  EXPECT_TRUE(host->IsPanelAppLaunched(0));
  host->DriveAudio(0, 64);
  host->DriveAudio(1, 64);
  EXPECT_EQ(engine.State().outputCapacity[0], 128u);  // the device said 0
  EXPECT_EQ(engine.State().outputCapacity[1], 300u);
  EXPECT_EQ(changed.count, 0);
  host->OnTick();  // both panels came up
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(panel.count, 2);
  host->OnTick();
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(panel.count, 2);
  engine.State().panelLaunched[0] = 0;  // the user quit one panel
  host->OnTick();
  EXPECT_EQ(panel.count, 3);
  EXPECT_GE(engine.State().calls[kTestCallIdle], 3);
}

TEST(ReWireHostDevices, ClosingQuitsThePanelAndForgetsTheEventTargets) {
  ReWireTestEngine engine;
  auto host = engine.OpenHost();
  ASSERT_TRUE(host->OpenDevice(0));
  ASSERT_TRUE(host->UpdateEventInfo(0));
  engine.State().closeDeviceOk[0] = 0;
  EXPECT_FALSE(host->CloseDevice(0));
  EXPECT_TRUE(host->Record(0)->IsOpen());
  engine.State().closeDeviceOk[0] = 1;
  EXPECT_TRUE(host->CloseDevice(0));
  EXPECT_FALSE(host->Record(0)->IsOpen());
  EXPECT_EQ(engine.State().handles[0], 0u);
  EXPECT_EQ(engine.State().panelLaunched[0], 0);
  EXPECT_TRUE(host->Record(0)->eventChannels.empty());
  EXPECT_EQ(host->GetControllerName(0, 0, 0, 7), L"");
  EXPECT_FALSE(host->IsPanelAppLaunched(0));
  EXPECT_TRUE(host->CloseDevice(0));
}

TEST(ReWireHostDevices, ADeviceThatRefusesToCloseKeepsTheConnectionOpenAtExit) {
  ReWireTestEngine engine;
  {
    auto host = engine.OpenHost();
    ASSERT_TRUE(host->OpenDevice(0));
    engine.State().closeDeviceOk[0] = 0;
  }
  EXPECT_EQ(engine.State().calls[kTestCallClose], 0);
  EXPECT_EQ(engine.State().calls[kTestCallIsCloseOK], 0);
  {
    auto host = engine.OpenHost();
    ASSERT_TRUE(host->OpenDevice(1));
    engine.State().closeDeviceOk[0] = 1;
  }
  EXPECT_EQ(engine.State().calls[kTestCallCloseDevice], 1);
  EXPECT_EQ(engine.State().calls[kTestCallClose], 1);
}

TEST(ReWireHostEvents, EventTargetsMapBusAndChannelToTheirRecords) {
  ReWireTestEngine engine;
  auto host = engine.OpenHost();
  ASSERT_TRUE(host->OpenDevice(0));
  ASSERT_TRUE(host->UpdateEventInfo(0));
  const ReWireDeviceRecord& record = *host->Record(0);
  ASSERT_EQ(record.eventChannels.size(), 3u);
  struct Expected {
    int bus, channel, index;
    const char* name;
    std::uint8_t instrument;
  };
  for (const Expected& e : {Expected{0, 0, 1, "Synth 1", 1}, Expected{0, 1, 2, "Synth 2", 1},
                            Expected{2, 9, 3, "Drums", 0}}) {
    EXPECT_EQ(record.eventTargets[std::size_t(e.bus * 16 + e.channel)], e.index);
    const ReWireEventChannel* channel = record.EventChannelAt(e.bus, e.channel);
    ASSERT_NE(channel, nullptr);
    EXPECT_STREQ(channel->name, e.name);
    EXPECT_EQ(channel->instrument, e.instrument);
  }
  EXPECT_EQ(record.EventChannelAt(0, 2), nullptr);
  EXPECT_EQ(host->GetControllerName(0, 0, 0, 7), L"Volume");
  EXPECT_EQ(host->GetControllerName(0, 0, 0, 1), L"Modulation");  // answered 3: still described
  EXPECT_EQ(host->GetControllerName(0, 0, 0, 5), L"");
  EXPECT_EQ(host->GetControllerName(0, 0, 1, 7), L"");
  std::wstring text;
  EXPECT_FALSE(host->GetErrorText(text));
  // Reading again rebuilds rather than appends.
  ASSERT_TRUE(host->UpdateEventInfo(0));
  EXPECT_EQ(host->Record(0)->eventChannels.size(), 3u);
}

TEST(ReWireHostEvents, AControllerTheEngineCannotDescribeStaysEmptyAndIsReported) {
  ReWireTestEngine engine;
  auto host = engine.OpenHost();
  ASSERT_TRUE(host->OpenDevice(0));
  engine.State().answers[kTestCallGetControllerInfo] = 106;
  ASSERT_TRUE(host->UpdateEventInfo(0));
  EXPECT_EQ(host->Record(0)->eventChannels.size(), 3u);
  EXPECT_EQ(host->GetControllerName(0, 0, 0, 7), L"");
  std::wstring text;
  ASSERT_TRUE(host->GetErrorText(text));
  EXPECT_EQ(text, L"Tone A ReWire error:\n\nNot found  (GetControllerInfo)");
}

TEST(ReWireHostDrive, TransportGoesOutInQuarterNoteStepsAndThousandthsOfABeat) {
  ReWireTestEngine engine;
  auto host = engine.OpenHost();
  ASSERT_TRUE(host->OpenDevice(0));
  ReWireClockEngine clock;
  clock.tempo = 123.456;
  clock.numerator = 3;
  clock.denominator = 8;
  clock.loopStart = 4.0;
  clock.loopEnd = 8.5;
  clock.cycle = true;
  host->Record(0)->timeOffset = 32;
  host->BeginCycle(&clock);
  struct Step {
    bool playing;
    double ppq;
    std::int32_t mode;
  };
  // Starting chases, playing on keeps playing, a jump back chases again.
  for (const Step& step : {Step{false, 0.0, 0}, Step{true, 2.5, 2}, Step{true, 3.0, 1}, Step{true, 3.0, 1},
                           Step{true, 1.0, 2}, Step{false, 1.0, 0}, Step{true, 1.5, 2}}) {
    SCOPED_TRACE(step.ppq);
    clock.playing = step.playing;
    clock.ppq = step.ppq;
    host->DriveAudio(0, 48);
    const ReWireDriveTransport& t = engine.State().lastTransport[0];
    EXPECT_EQ(t.playMode, step.mode);
    EXPECT_EQ(t.position, std::int32_t(step.ppq * 15360));
    EXPECT_EQ(t.frames, 48);
    EXPECT_EQ(t.tempo, 123456);
    EXPECT_EQ(t.numerator, 3);
    EXPECT_EQ(t.denominator, 8);
    EXPECT_EQ(t.loopStart, 61440);
    EXPECT_EQ(t.loopEnd, 130560);
    EXPECT_EQ(t.loopOn, 1);
  }
  EXPECT_EQ(clock.lastOffset, 32);
}

TEST(ReWireHostDrive, ReturnedEventsBecomeMidiCellsAndTransportRequests) {
  ReWireTestEngine engine;
  auto host = engine.OpenHost();
  ASSERT_TRUE(host->OpenDevice(0));
  ReWireClockEngine clock;
  clock.blockStart = 10000;
  host->BeginCycle(&clock);
  ReturnHostTestEvents(engine.State(), 0,
                       {HostTestMidi(2, 3, 0x90, 60, 100, 5), HostTestEvent(kReWireRepositionRequest, 4 * 15360),
                        HostTestEvent(kReWireSignatureRequest, 6, 8), HostTestEvent(kReWireTempoRequest, 140500),
                        HostTestEvent(kReWireLoopRequest, 15360, 2 * 15360, 1),
                        HostTestEvent(kReWireLoopRequest, 15360, 3 * 15360, 0), HostTestEvent(kReWirePlayRequest),
                        HostTestEvent(kReWireStopRequest), HostTestEvent(kReWireFurtherRequest, 7, 9),
                        HostTestEvent(77), HostTestMidi(0, 15, 0xB0, 7, 127, 0)});
  host->DriveAudio(0, 64);
  ReWireMidiCell cell;
  ASSERT_TRUE(host->Record(0)->midiOut.Pop(cell));
  EXPECT_EQ(cell.time, 10005);
  EXPECT_EQ(cell.bus, 2);
  EXPECT_EQ(cell.status, 0x93);
  EXPECT_EQ(cell.data1, 60);
  EXPECT_EQ(cell.data2, 100);
  ASSERT_TRUE(host->Record(0)->midiOut.Pop(cell));
  EXPECT_EQ(cell.status, 0xBF);
  EXPECT_FALSE(host->Record(0)->midiOut.Pop(cell));

  TransportRequest r;
  ASSERT_TRUE(host->CycleRequests(0, r));
  EXPECT_EQ(r.bits, tr::kReposition | tr::kSignature | tr::kTempo | tr::kLoopStart | tr::kLoopEnd | tr::kLoopOff |
                        tr::kStop | tr::kFurther);
  EXPECT_DOUBLE_EQ(r.position, 4.0);
  EXPECT_EQ(r.numerator, 6);
  EXPECT_EQ(r.denominator, 8);
  EXPECT_DOUBLE_EQ(r.tempo, 140.5);
  EXPECT_DOUBLE_EQ(r.loopStart, 1.0);
  EXPECT_DOUBLE_EQ(r.loopEnd, 3.0);
  EXPECT_EQ(r.further[0], 7);
  EXPECT_EQ(r.further[1], 9);
  EXPECT_FALSE(host->CycleRequests(1, r));
  host->BeginCycle(&clock);
  EXPECT_FALSE(host->CycleRequests(0, r));

  ReWireSignalCount changed(host->DevicesChanged);
  host->OnTick();  // the open's own change
  ReturnHostTestEvents(engine.State(), 0, {HostTestEvent(kReWireDevicesChanged)});
  host->DriveAudio(0, 64);
  host->OnTick();
  EXPECT_EQ(changed.count, 2);
}

TEST(ReWireHostDrive, AReturnedCountBeyondTheBufferIsBoundedByIt) {
  ReWireTestEngine engine;
  auto host = engine.OpenHost();
  ASSERT_TRUE(host->OpenDevice(0));
  std::vector<ReWireEvent> events;
  for (int i = 0; i < 128; ++i) events.push_back(HostTestMidi(0, 0, 0x90, std::uint16_t(i), 1, 0));
  ReturnHostTestEvents(engine.State(), 0, events);
  engine.State().reportedEvents[0] = 1000000;
  host->DriveAudio(0, 64);
  int cells = 0;
  ReWireMidiCell cell;
  while (host->Record(0)->midiOut.Pop(cell)) ++cells;
  EXPECT_EQ(cells, 128);
}

TEST(ReWireHostDrive, RequestedChannelsTheDeviceDidNotRenderAreSilent) {
  ReWireTestEngine engine;
  engine.State().devices[0].servedChannels = 1;
  auto host = engine.OpenHost();
  ASSERT_TRUE(host->OpenDevice(0));
  HostTestBuffers buffers(*host, 0, 4, 64);
  RequestHostTestChannels(*host, 0, 3);
  host->DriveAudio(0, 64);
  EXPECT_GT(HostTestPeak(buffers.samples[0]), 0.4f);
  EXPECT_EQ(HostTestPeak(buffers.samples[1]), 0.0f);
  EXPECT_EQ(HostTestPeak(buffers.samples[2]), 0.0f);
  EXPECT_EQ(HostTestPeak(buffers.samples[3]), 1.0f);  // not requested: left alone
}

TEST(ReWireHostDrive, ADriveWhileTheDeviceIsBeingClosedLeavesItsChannelsSilent) {
  ReWireTestEngine engine;
  auto host = engine.OpenHost();
  ASSERT_TRUE(host->OpenDevice(0));
  HostTestBuffers buffers(*host, 0, 2, 64);
  RequestHostTestChannels(*host, 0, 2);
  {
    std::lock_guard<std::mutex> closing(host->Record(0)->driveLock);
    host->DriveAudio(0, 64);
  }
  EXPECT_EQ(engine.State().calls[kTestCallDriveAudio], 0);
  EXPECT_EQ(HostTestPeak(buffers.samples[0]), 0.0f);
  EXPECT_EQ(HostTestPeak(buffers.samples[1]), 0.0f);
}

TEST(ReWireHostDrive, TheCycleDrivesOpenDevicesWhoseChannelsNobodyAskedFor) {
  ReWireTestEngine engine;
  auto host = engine.OpenHost();
  ASSERT_TRUE(host->OpenDevice(0));
  ASSERT_TRUE(host->OpenDevice(1));
  ReWireClockEngine clock;
  host->BeginCycle(&clock);
  RequestHostTestChannels(*host, 0, 1);
  host->FinishCycle(64);
  EXPECT_EQ(engine.State().calls[kTestCallDriveAudio], 1);
  EXPECT_EQ(engine.State().lastTransport[1].frames, 64);
  host->BeginCycle(&clock);
  EXPECT_EQ(host->Record(0)->highestRequestedChannel.load(), 0);
  EXPECT_EQ(host->Record(0)->driveInput.requestedChannels[0], 0u);
}

TEST(ReWireHostErrors, TheFirstErrorWinsUntilItsTextIsFetched) {
  ReWireTestEngine engine;
  auto host = engine.OpenHost();
  ReWireSignalCount errors(host->ErrorOccurred);
  engine.State().answers[kTestCallIdle] = 107;
  host->OnTick();
  engine.State().answers[kTestCallIdle] = 108;
  host->OnTick();
  EXPECT_EQ(errors.count, 1);
  std::wstring text;
  ASSERT_TRUE(host->GetErrorText(text));
  EXPECT_EQ(text, L"ReWire error:\n\nBusy  (Idle)");
  EXPECT_FALSE(host->GetErrorText(text));
  host->OnTick();
  EXPECT_EQ(errors.count, 2);
  ASSERT_TRUE(host->GetErrorText(text));
  EXPECT_EQ(text, L"ReWire error:\n\nBuffer full  (Idle)");
}

TEST(ReWireHostErrors, DeviceErrorsNameTheDeviceAndDriveErrorsAreAnnouncedByTheTick) {
  ReWireTestEngine engine;
  auto host = engine.OpenHost();
  ReWireSignalCount errors(host->ErrorOccurred);
  ASSERT_TRUE(host->OpenDevice(1));
  engine.State().answers[kTestCallDriveAudio] = 202;
  host->DriveAudio(1, 64);
  EXPECT_EQ(errors.count, 0);  // not from the audio side
  host->OnTick();
  EXPECT_EQ(errors.count, 1);
  std::wstring text;
  ASSERT_TRUE(host->GetErrorText(text));
  EXPECT_EQ(text, L"Tone B ReWire error:\n\nDevice not open  (DriveAudio)");
}

TEST(ReWireHostErrors, EveryCodeAndStepHasItsText) {
  struct Case {
    ReWireResult code;
    const wchar_t* text;
  };
  for (const Case& c : {Case{2, L"Not enough memory for DLL"}, Case{6, L"ReWire already open"},
                        Case{101, L"DLL too old"}, Case{115, L"Access denied"}, Case{206, L"Invalid signature"},
                        Case{-3, L"Error code -3"}})
    EXPECT_EQ(ReWireResultText(c.code), c.text);
  EXPECT_EQ(ReWireStepName(ReWireStep::GetDeviceInfoByHandle), L"GetDeviceInfoByHandle");
  EXPECT_EQ(ReWireStepName(ReWireStep::GetNoteInfo), L"GetNoteInfo");
}
