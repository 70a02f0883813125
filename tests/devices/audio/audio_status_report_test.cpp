/*
 * Compares composed status reports with complete expected texts for MME, output-only and ASIO
 * set-ups, and checks when the report counts as changed. A test selects channels on the devices,
 * calls Refresh so the report takes up the device facts, then sets error counters and copies the
 * latencies into a moment for ComposeAudioReport. Fixed times and a fixed counter frequency in
 * that moment make the text repeatable. Counters are set after Refresh, because a Refresh with
 * another device pair restarts them.
 */
#include <gtest/gtest.h>

#include "devices/audio/audio_status_report.h"
#include "devices/audio/mme_device_list.h"
#include "devices/audio/mme_input_device.h"
#include "devices/audio/mme_output_device.h"
#include "tests/devices/audio/fake_audio_device.h"
#include "tests/devices/audio/fake_wave_driver.h"
#include "tests/devices/audio/channel_mask_of.h"
#include "tests/devices/audio/test_interface_list.h"

using tarvik_test::FakeAudioDevice;
using tarvik_test::Mask;
using tarvik_test::FakeWaveDriver;
using tarvik_test::TestInterfaceList;

namespace {

// The moment keeps a pointer to the counters but copies of the latencies. The counters must
// therefore outlive it, later changes to them show in the next composed text, and the latencies
// have to be read after Refresh.
AudioReportMoment Moment(const AudioStatusCounters& counters, std::int32_t inLatency, std::int32_t outLatency) {
  AudioReportMoment m;
  m.productName = L"Tarvik";
  m.periodStart = L"16.12.2026 04:00:00";
  m.now = L"16.12.2026 04:10:00";
  m.performanceFrequency = 10000000;
  m.inputLatency = inLatency;
  m.outputLatency = outLatency;
  m.counters = &counters;
  return m;
}

const wchar_t kHead[] =
    L"Tarvik audio manager status report\r\n"
    L"Log period:  16.12.2026 04:00:00  -  16.12.2026 04:10:00\r\n"
    L"\r\n";

// MME devices "Mic" (8 inputs, 44100 and 48000 Hz) and "Out" (2 outputs,
// 48000 Hz), and an ASIO driver "Card".
struct ReportFixture {
  // The members mic and out exist before this body fills the driver, and their channel counts are
  // set by hand below. The MME list is created after the devices are in place and stays owned by
  // the fixture, while the report gets plain pointers.
  ReportFixture() {
    // Of the three rates the list is given below, this refuses 32000 and accepts 44100 and 48000.
    driver.inputs = {FakeWaveDriver::Device{L"Mic", 8, false, [](const WaveFormat& f) { return f.rate != 32000 && f.rate <= 48000; }}};
    driver.outputs = {FakeWaveDriver::Device{L"Out", 2, false, [](const WaveFormat& f) { return f.rate == 48000; }}};
    asio.entries = {{L"Card", {L"1", L"2"}, {L"1", L"2", L"3", L"4"}, {44100, 48000}, {L"Internal", L"Word Clock"}}};
    mme = std::make_unique<MmeDeviceList>(driver, std::vector<std::int32_t>{32000, 44100, 48000});
    report.SetLists(&asio, mme.get());
    mic.availableInputs = 8;
    out.availableOutputs = 2;
  }
  FakeWaveDriver driver;
  std::unique_ptr<MmeDeviceList> mme;
  TestInterfaceList asio;
  AudioStatusReport report;
  MmeInputDevice mic{driver, 0, L"Mic [Input]", L"Mic", &report};
  MmeOutputDevice out{driver, 0, L"Out [Output]", L"Out", &report};
};

}  // namespace

TEST(AudioStatusReport, MmeInputAndOutputGoldenText) {
  ReportFixture f;
  // The mask prints one digit per available channel with channel 0 at the left: 0, 1 and 4 out of
  // 8 give 11001000. With buffers of 1024 the input latency comes out as two buffers, 2048, and
  // the output latency as one.
  ASSERT_TRUE(f.mic.SelectChannels(Mask({0, 1, 4}), ChannelMask{}));
  ASSERT_TRUE(f.out.SelectChannels(ChannelMask{}, Mask({0, 1})));
  f.mic.SetBufferSize(1024);
  f.out.SetBufferSize(1024);
  f.report.Refresh(&f.mic, &f.out, 48000);
  f.report.counters.inputBufferSkips.fetch_add(3);
  // Counters left at zero get no line, so the buffer error section lists just these two.
  f.report.counters.cpuOverloads.fetch_add(1);
  f.report.SetMidiError(L"The MIDI device is in use.");
  AudioReportMoment m = Moment(f.report.counters, f.report.inputLatency.load(), f.report.outputLatency.load());
  m.midiError = f.report.MidiError();
  EXPECT_EQ(ComposeAudioReport(f.report.Facts(), m),
            std::wstring(kHead) +
                L"MME input device: Mic [Input]\r\n"
                L"MME output device: Out [Output]\r\n"
                L"- Input supported sample rates: 44100, 48000\r\n"
                L"- Output supported sample rates: 48000\r\n"
                L"- Current sample rate: 48000\r\n"
                L"- Input channels: 8  (11001000)\r\n"
                L"- Output channels: 2  (11)\r\n"
                L"- Input/Output latency, buffer size: 2048/1024, 1024\r\n"
                L"- PerformanceCounter: 10000000 Hz\r\n"
                L"\r\nAudio stream buffer errors:\r\n"
                L"- Input buffer skip count: 3\r\n"
                L"- CPU overload count: 1\r\n"
                L"\r\nMIDI interface error:\r\n- The MIDI device is in use.\r\n"
                L"\r\nEnd of report");
}

TEST(AudioStatusReport, MmeOutputOnlyWithoutErrorsEndsAfterThePerformanceCounter) {
  ReportFixture f;
  ASSERT_TRUE(f.out.SelectChannels(ChannelMask{}, Mask({1})));
  // Null for the input drops the input's name, rate and channel lines and leaves its latency at 0.
  // No buffer size was set, so the 2048 in the text is what the output device starts with.
  f.report.Refresh(nullptr, &f.out, 48000);
  AudioReportMoment m = Moment(f.report.counters, f.report.inputLatency.load(), f.report.outputLatency.load());
  EXPECT_EQ(ComposeAudioReport(f.report.Facts(), m),
            std::wstring(kHead) +
                L"MME output device: Out [Output]\r\n"
                L"- Output supported sample rates: 48000\r\n"
                L"- Current sample rate: 48000\r\n"
                L"- Output channels: 2  (01)\r\n"
                L"- Input/Output latency, buffer size: 0/2048, 2048\r\n"
                L"- PerformanceCounter: 10000000 Hz\r\n"
                L"\r\nEnd of report");
}

TEST(AudioStatusReport, AsioDeviceServingBothDirectionsGoldenText) {
  ReportFixture f;
  FakeAudioDevice card(L"Card", AudioDeviceKind::Asio, 2, 4, 256);
  ASSERT_TRUE(card.SelectChannels(Mask({0, 1}), Mask({0, 1, 3})));
  card.clockSource = 1;
  card.inputLatency = 300;
  card.outputLatency = 310;
  // The same device in both places gives a single ASIO device line and an empty input name. Clock
  // source 1 is Word Clock, as sources count from 0, and the latencies 300 and 310 are the
  // device's own figures, not multiples of its 256 buffer.
  f.report.Refresh(&card, &card, 44100);
  EXPECT_EQ(f.report.Facts().inputName, L"");
  auto& c = f.report.counters;
  c.asioCanSampleRateError = -995;
  c.asioResyncRequests = 2;
  c.samplePositionGaps = 4;
  c.smallestGap = 256;
  c.largestGap = 256;
  AudioReportMoment m = Moment(c, f.report.inputLatency.load(), f.report.outputLatency.load());
  m.asioInputType = 18;
  m.asioOutputType = 18;
  const std::wstring asioHead = std::wstring(kHead) +
                                L"ASIO device: Card\r\n"
                                L"- Supported clock sources: Internal, Word Clock\r\n"
                                L"- Current clock source: Word Clock\r\n"
                                L"- Input supported sample rates: 44100, 48000\r\n"
                                L"- Output supported sample rates: 44100, 48000\r\n"
                                L"- Current sample rate: 44100\r\n"
                                L"- Input channels: 2  (11)\r\n"
                                L"- Output channels: 4  (1101)\r\n"
                                L"- Input/Output latency, buffer size: 300/310, 256\r\n"
                                L"- PerformanceCounter: 10000000 Hz\r\n"
                                L"- ASIO sample types: 18, 18\r\n";
  EXPECT_EQ(ComposeAudioReport(f.report.Facts(), m), asioHead +
                                                         L"\r\nASIO driver status:\r\n"
                                                         L"- ASIOCanSampleRate error: -995\r\n"
                                                         L"- ASIO resync requests: 2\r\n"
                                                         L"- ASIO sample position gaps: 4  (256)\r\n"
                                                         L"\r\nEnd of report");
  // The moment still points to these counters, so it need not be rebuilt. Equal smallest and
  // largest gaps printed as one value, (256); now they differ and print as a range, (256..512).
  // The two counters set to zero lose their lines.
  c.largestGap = 512;
  c.asioCanSampleRateError = 0;
  c.asioResyncRequests = 0;
  EXPECT_EQ(ComposeAudioReport(f.report.Facts(), m), asioHead +
                                                         L"\r\nASIO driver status:\r\n"
                                                         L"- ASIO sample position gaps: 4  (256..512)\r\n"
                                                         L"\r\nEnd of report");
  // The gap sizes keep 256 and 512, yet with a gap count of 0 the whole driver section disappears.
  c.samplePositionGaps = 0;
  EXPECT_EQ(ComposeAudioReport(f.report.Facts(), m), asioHead + L"\r\nEnd of report");
}

TEST(AudioStatusReport, OnlyAnotherDevicePairRestartsTheCounters) {
  ReportFixture f;
  ASSERT_TRUE(f.out.SelectChannels(ChannelMask{}, Mask({0, 1})));
  f.report.Refresh(nullptr, &f.out, 48000);
  f.report.counters.outputBufferSkips = 5;
  f.report.Write();
  EXPECT_FALSE(f.report.Changed());
  // The same pair again marks the report as changed but keeps the 5 skips. Adding the input below
  // makes another pair, and the count starts again from 0.
  f.report.Refresh(nullptr, &f.out, 48000);
  EXPECT_TRUE(f.report.Changed());
  EXPECT_EQ(f.report.counters.outputBufferSkips.load(), 5);
  f.report.Refresh(&f.mic, &f.out, 48000);
  EXPECT_EQ(f.report.counters.outputBufferSkips.load(), 0);
}

TEST(AudioStatusReport, WriteComposesTheWholeTextWithCrlfLines) {
  ReportFixture f;
  f.report.Write();
  const std::wstring text = f.report.Text();
  EXPECT_EQ(text.rfind(L"Tarvik audio manager status report\r\nLog period:  ", 0), 0u);
  EXPECT_NE(text.find(L"  -  "), std::wstring::npos);
  // The ending is 17 characters long: two line breaks of 2 each and 13 for the last words.
  EXPECT_EQ(text.substr(text.size() - 17), L"\r\n\r\nEnd of report");
  for (std::size_t at = text.find(L'\n'); at != std::wstring::npos; at = text.find(L'\n', at + 1))
    EXPECT_EQ(text[at - 1], L'\r');
  f.report.SetMidiError(std::wstring(400, L'e'));
  // Of the 400 characters given, 255 are kept: a longer message is cut, not refused.
  EXPECT_EQ(f.report.MidiError().size(), 255u);
}
