/*
 * Keeps the record behind the audio status report and turns it into text on request. Refresh
 * copies what it needs from the device pair and the interface lists into facts_, and Write
 * combines those facts with the current time, latencies and counters and stores the composed text
 * for Text to return. The mutex guards the facts, texts, list pointers and the changed flag, while
 * the counters, latencies and sample types are atomics outside it. Refresh, SetBufferSize and a
 * new log period raise the changed flag, and Write lowers it. SetLists has to come before Refresh
 * for channel counts and rates to be found.
 */
#include "devices/audio/audio_status_report.h"

#include "core/platform/clock.h"
#include "core/messages/message_texts.h"
#include "devices/audio/audio_interface_list.h"

// Each counter is reset atomically, but not the group as a whole: another thread can count or read
// between two resets.
void AudioStatusCounters::Clear() noexcept {
  for (std::atomic<std::int32_t>* c :
       {&asioSetClockSourceError, &asioCanSampleRateError, &asioGetSampleRateError, &asioSetSampleRateError,
        &asioStartError, &asioResetRequests, &asioResyncRequests, &samplePositionGaps, &smallestGap, &largestGap,
        &callbackReentries, &inputBufferSkips, &outputBufferSkips, &cpuOverloads})
    c->exchange(0);
}

AudioStatusReport::AudioStatusReport() { StartLogPeriod(); }

void AudioStatusReport::SetLists(const AudioInterfaceList* asio, const AudioInterfaceList* mme) noexcept {
  std::lock_guard<std::mutex> hold(lock_);
  asio_ = asio;
  mme_ = mme;
}

// The caller must already hold lock_. The mutex is not recursive, so Refresh calls this form;
// StartLogPeriod would lock a second time.
void AudioStatusReport::StartLogPeriodLocked() {
  periodStart_ = CurrentFileTime();
  counters.Clear();
  changed_ = true;
}

void AudioStatusReport::StartLogPeriod() {
  std::lock_guard<std::mutex> hold(lock_);
  StartLogPeriodLocked();
}

namespace {

// The channel count and rates of a named entry of a list, when it is there.
bool ReadEntry(const AudioInterfaceList* list, const std::wstring& name, bool input, std::int32_t& channels,
               std::vector<std::int32_t>& rates, std::vector<std::wstring>* clockSources = nullptr) {
  // A null list is treated like an unknown name. In both cases the output arguments stay
  // untouched, so the caller must have set their defaults.
  const std::int32_t entry = list != nullptr ? list->Find(name) : -1;
  if (entry < 0) return false;
  channels = input ? list->Inputs(entry) : list->Outputs(entry);
  rates = list->Rates(entry);
  if (clockSources != nullptr) *clockSources = list->ClockSources(entry);
  return true;
}

}  // namespace

void AudioStatusReport::Refresh(const AudioDevice* input, const AudioDevice* output, std::int32_t rate) {
  std::lock_guard<std::mutex> hold(lock_);
  // When one device serves both directions the input name stays empty and only the output name is
  // recorded.
  const std::wstring inputName = input != nullptr && input != output ? input->displayName : std::wstring();
  const std::wstring outputName = output != nullptr ? output->displayName : std::wstring();
  // Only the names decide whether the log period restarts; reopening the same pair with another
  // rate or buffer size keeps the counters.
  if (inputName != facts_.inputName || outputName != facts_.outputName) {
    facts_.inputName = inputName;
    facts_.outputName = outputName;
    StartLogPeriodLocked();
  }
  // Emptied first because ReadEntry writes nothing for a device it can't find, and the values of
  // the previous pair would otherwise remain.
  facts_.inputChannels = 0;
  facts_.outputChannels = 0;
  facts_.clockSources.clear();
  facts_.inputRates.clear();
  facts_.outputRates.clear();
  facts_.currentClockSource = output != nullptr ? output->clockSource : 0;
  facts_.currentRate = rate;
  facts_.bufferSize = output != nullptr ? output->bufferFrames : 0;
  // With an output device alone, its own input latency is taken.
  const AudioDevice* latencySource = input != nullptr ? input : output;
  inputLatency.exchange(latencySource != nullptr ? latencySource->inputLatency : 0);
  outputLatency.exchange(output != nullptr ? output->outputLatency : 0);
  facts_.kind = output != nullptr ? output->kind : AudioDeviceKind::None;
  // This kind can only come from a non-null output, so output is dereferenced below without
  // another check.
  if (facts_.kind == AudioDeviceKind::Asio) {
    std::int32_t outputs = 0;
    // Both directions are looked up under the output name, as one ASIO driver covers both.
    if (ReadEntry(asio_, facts_.outputName, true, facts_.inputChannels, facts_.inputRates, &facts_.clockSources)) {
      ReadEntry(asio_, facts_.outputName, false, outputs, facts_.outputRates);
      facts_.outputChannels = outputs;
    }
    facts_.inputMask = output->inputMask;
    facts_.outputMask = output->outputMask;
  } else {
    facts_.inputMask.Clear();
    facts_.outputMask.Clear();
    if (input != nullptr && !facts_.inputName.empty()) {
      ReadEntry(mme_, facts_.inputName, true, facts_.inputChannels, facts_.inputRates);
      facts_.inputMask = input->inputMask;
    }
    if (output != nullptr) {
      ReadEntry(mme_, facts_.outputName, false, facts_.outputChannels, facts_.outputRates);
      facts_.outputMask = output->outputMask;
    }
  }
  changed_ = true;
}

void AudioStatusReport::Write() {
  std::lock_guard<std::mutex> hold(lock_);
  // Lowered under the same lock that covers composing, so a change made by a waiting thread raises
  // the flag again afterwards.
  changed_ = false;
  AudioReportMoment moment;
  moment.productName = std::wstring(kProductName, kProductName + sizeof kProductName - 1);
  moment.periodStart = FormatDateTime(periodStart_);
  moment.now = FormatDateTime(CurrentFileTime());
  moment.performanceFrequency = PerformanceFrequency();
  moment.inputLatency = inputLatency.load();
  moment.outputLatency = outputLatency.load();
  moment.asioInputType = asioInputSampleType.load();
  moment.asioOutputType = asioOutputSampleType.load();
  // A pointer to the live counters, not a copy; they may still move while the text is composed.
  moment.counters = &counters;
  moment.midiError = midiError_;
  text_ = ComposeAudioReport(facts_, moment);
}

std::wstring AudioStatusReport::Text() const {
  std::lock_guard<std::mutex> hold(lock_);
  return text_;
}

bool AudioStatusReport::Changed() const {
  std::lock_guard<std::mutex> hold(lock_);
  return changed_;
}

AudioReportFacts AudioStatusReport::Facts() const {
  std::lock_guard<std::mutex> hold(lock_);
  return facts_;
}

void AudioStatusReport::SetBufferSize(std::int32_t frames) {
  std::lock_guard<std::mutex> hold(lock_);
  // Holds until the next Refresh, which overwrites it with the output's size or 0.
  facts_.bufferSize = frames;
  changed_ = true;
}

void AudioStatusReport::SetMidiError(const std::wstring& text) {
  std::lock_guard<std::mutex> hold(lock_);
  midiError_ = text.substr(0, kMidiErrorUnits - 1);
}

std::wstring AudioStatusReport::MidiError() const {
  std::lock_guard<std::mutex> hold(lock_);
  return midiError_;
}
