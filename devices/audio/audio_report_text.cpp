// The text of the audio status report.

#include <string>

#include "devices/audio/audio_status_report.h"

namespace {

// Collects the report in one string, closing each line with CRLF. Text() hands out the string
// itself, so the composer can add a last line without CRLF and then move the whole text out.
class ReportText {
 public:
  void Line(const std::wstring& text) { text_ += text + L"\r\n"; }
  std::wstring& Text() { return text_; }

 private:
  std::wstring text_;
};

std::wstring Number(std::int64_t value) { return std::to_wstring(value); }

// Puts the separator before every element but the first, so an empty list gives an empty string
// and a single value stands without a comma.
template <class T, class Format>
std::wstring Joined(const std::vector<T>& values, Format format) {
  std::wstring joined;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) joined += L", ";
    joined += format(values[i]);
  }
  return joined;
}

std::wstring RateList(const std::vector<std::int32_t>& rates) {
  return Joined(rates, [](std::int32_t r) { return Number(r); });
}

// One digit per channel with channel 0 leftmost: 4 channels with 0 and 2 selected give "1010". The
// digits stop at 128, the size of the mask, even when the count printed beside them is larger.
std::wstring ChannelBits(std::int32_t count, const ChannelMask& mask) {
  std::wstring bits;
  for (std::int32_t c = 0; c < count && c < kMaxDeviceChannels; ++c) bits += mask.Test(c) ? L'1' : L'0';
  return bits;
}

// "- {label}: {value}" for each value that is not 0.
void NonZeroLines(ReportText& out, std::initializer_list<std::pair<const wchar_t*, std::int32_t>> lines) {
  // The test is for not equal to 0 rather than above 0, so negative error codes are printed as
  // well.
  for (const auto& [label, value] : lines)
    if (value != 0) out.Line(std::wstring(L"- ") + label + L": " + Number(value));
}

void AsioStatus(ReportText& out, const AudioStatusCounters& c, const AudioReportMoment& m) {
  // One known type is enough to print both, so the other side may appear as -1.
  if (m.asioInputType >= 0 || m.asioOutputType >= 0)
    out.Line(L"- ASIO sample types: " + Number(m.asioInputType) + L", " + Number(m.asioOutputType));
  // Each counter is loaded once into a local because other threads may change it meanwhile; the
  // test for the heading and the printed number then agree.
  const std::int32_t gaps = c.samplePositionGaps.load();
  const std::pair<const wchar_t*, std::int32_t> errors[] = {
      {L"ASIOSetClockSource error", c.asioSetClockSourceError.load()},
      {L"ASIOCanSampleRate error", c.asioCanSampleRateError.load()},
      {L"ASIOGetSampleRate error", c.asioGetSampleRateError.load()},
      {L"ASIOSetSampleRate error", c.asioSetSampleRateError.load()},
      {L"ASIOStart error", c.asioStartError.load()},
      {L"ASIO reset requests", c.asioResetRequests.load()},
      {L"ASIO resync requests", c.asioResyncRequests.load()},
  };
  // The gaps take part in this decision separately, since their line has its own format and is not
  // in the table. With everything at 0 the heading is left out too.
  bool any = gaps != 0;
  for (const auto& e : errors) any = any || e.second != 0;
  if (!any) return;
  out.Line(L"\r\nASIO driver status:");
  for (const auto& e : errors) NonZeroLines(out, {e});
  if (gaps != 0) {
    const std::int32_t smallest = c.smallestGap.load();
    const std::int32_t largest = c.largestGap.load();
    // Gaps of 3 with bounds 64 and 512 print "3  (64..512)"; equal bounds print a single number,
    // "(64)".
    out.Line(L"- ASIO sample position gaps: " + Number(gaps) + L"  (" + Number(smallest) +
             (smallest == largest ? L")" : L".." + Number(largest) + L")"));
  }
}

}  // namespace

// Works from its two arguments alone, except that the counters are read live through the pointer
// in m. Sections without data are left out, so the length of the report varies.
std::wstring ComposeAudioReport(const AudioReportFacts& f, const AudioReportMoment& m) {
  ReportText out;
  out.Line(m.productName + L" audio manager status report");
  out.Line(L"Log period:  " + m.periodStart + L"  -  " + m.now);
  out.Line(L"");
  // For ASIO one name stands for both directions, so inputName is not consulted.
  if (f.kind == AudioDeviceKind::Asio) {
    out.Line(L"ASIO device: " + f.outputName);
  } else {
    if (!f.inputName.empty()) out.Line(L"MME input device: " + f.inputName);
    if (!f.outputName.empty()) out.Line(L"MME output device: " + f.outputName);
  }
  if (!f.clockSources.empty()) {
    out.Line(L"- Supported clock sources: " + Joined(f.clockSources, [](const std::wstring& s) { return s; }));
    // The index is checked against the list before use; one that is negative or past the end only
    // drops this line.
    if (f.currentClockSource >= 0 && std::size_t(f.currentClockSource) < f.clockSources.size())
      out.Line(L"- Current clock source: " + f.clockSources[std::size_t(f.currentClockSource)]);
  }
  if (!f.inputRates.empty() || !f.outputRates.empty()) {
    if (!f.inputRates.empty()) out.Line(L"- Input supported sample rates: " + RateList(f.inputRates));
    if (!f.outputRates.empty()) out.Line(L"- Output supported sample rates: " + RateList(f.outputRates));
    out.Line(L"- Current sample rate: " + Number(f.currentRate));
  }
  if (f.inputChannels != 0)
    out.Line(L"- Input channels: " + Number(f.inputChannels) + L"  (" + ChannelBits(f.inputChannels, f.inputMask) +
             L")");
  if (f.outputChannels != 0)
    out.Line(L"- Output channels: " + Number(f.outputChannels) + L"  (" +
             ChannelBits(f.outputChannels, f.outputMask) + L")");
  if (m.inputLatency != 0 || m.outputLatency != 0 || f.bufferSize != 0)
    out.Line(L"- Input/Output latency, buffer size: " + Number(m.inputLatency) + L"/" + Number(m.outputLatency) +
             L", " + Number(f.bufferSize));
  // Frequencies above the largest 32-bit signed value are printed as that value: 3000000000
  // appears as 2147483647.
  if (m.performanceFrequency > 0)
    out.Line(L"- PerformanceCounter: " +
             Number(m.performanceFrequency > 2147483647 ? 2147483647 : m.performanceFrequency) + L" Hz");
  // A null pointer is replaced by a set of zeros, so the code below needs no null checks and
  // prints no error sections.
  static const AudioStatusCounters kNoCounters;
  const AudioStatusCounters& c = m.counters != nullptr ? *m.counters : kNoCounters;
  if (f.kind == AudioDeviceKind::Asio) AsioStatus(out, c, m);
  const std::int32_t stream[] = {c.callbackReentries.load(), c.inputBufferSkips.load(), c.outputBufferSkips.load(),
                                 c.cpuOverloads.load()};
  if (stream[0] != 0 || stream[1] != 0 || stream[2] != 0 || stream[3] != 0) {
    out.Line(L"\r\nAudio stream buffer errors:");
    NonZeroLines(out, {{L"Callback reentrancy count", stream[0]},
                       {L"Input buffer skip count", stream[1]},
                       {L"Output buffer skip count", stream[2]},
                       {L"CPU overload count", stream[3]}});
  }
  if (!m.midiError.empty()) out.Line(L"\r\nMIDI interface error:\r\n- " + m.midiError);
  // Appended directly instead of through Line, which would add a CRLF after the closing words.
  out.Text() += L"\r\nEnd of report";
  // Text() returns a reference, so without the move the whole string would be copied.
  return std::move(out.Text());
}
