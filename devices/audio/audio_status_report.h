#pragma once
// The record of the audio status report: the facts of the device pair the
// engine opened last (under the record's lock), the counters that the
// back-ends and the audio cycle update from any thread (atomic, no lock),
// and the composed text.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/text/date_time.h"
#include "devices/audio/audio_device.h"
#include "devices/audio/channel_mask.h"

class AudioInterfaceList;

// The counters that StartLogPeriod sets back to 0.
struct AudioStatusCounters {
  std::atomic<std::int32_t> asioSetClockSourceError{0};
  std::atomic<std::int32_t> asioCanSampleRateError{0};
  std::atomic<std::int32_t> asioGetSampleRateError{0};
  std::atomic<std::int32_t> asioSetSampleRateError{0};
  std::atomic<std::int32_t> asioStartError{0};
  std::atomic<std::int32_t> asioResetRequests{0};
  std::atomic<std::int32_t> asioResyncRequests{0};
  std::atomic<std::int32_t> samplePositionGaps{0};
  std::atomic<std::int32_t> smallestGap{0};
  std::atomic<std::int32_t> largestGap{0};
  std::atomic<std::int32_t> callbackReentries{0};
  std::atomic<std::int32_t> inputBufferSkips{0};
  std::atomic<std::int32_t> outputBufferSkips{0};
  std::atomic<std::int32_t> cpuOverloads{0};

  void Clear() noexcept;
};

// What Refresh recorded, as the text composer reads it.
struct AudioReportFacts {
  AudioDeviceKind kind = AudioDeviceKind::None;
  std::wstring inputName;
  std::wstring outputName;
  std::int32_t inputChannels = 0;
  std::int32_t outputChannels = 0;
  ChannelMask inputMask;
  ChannelMask outputMask;
  std::vector<std::wstring> clockSources;
  std::int32_t currentClockSource = 0;
  std::vector<std::int32_t> inputRates;
  std::vector<std::int32_t> outputRates;
  std::int32_t currentRate = 0;
  std::int32_t bufferSize = 0;
};

// The values of the moment the text is composed.
struct AudioReportMoment {
  std::wstring productName;
  std::wstring periodStart;  // local date and time texts
  std::wstring now;
  std::int64_t performanceFrequency = 0;  // 0: none reported
  std::int32_t inputLatency = 0;
  std::int32_t outputLatency = 0;
  std::int32_t asioInputType = -1;
  std::int32_t asioOutputType = -1;
  const AudioStatusCounters* counters = nullptr;
  std::wstring midiError;
};

// The report text, lines ending in CRLF, the last one ("End of report")
// without.
std::wstring ComposeAudioReport(const AudioReportFacts& facts, const AudioReportMoment& moment);

class AudioStatusReport {
 public:
  static constexpr std::size_t kMidiErrorUnits = 256;  // with the terminator

  AudioStatusReport();

  // The lists Refresh looks the devices up in; either may be null.
  void SetLists(const AudioInterfaceList* asio, const AudioInterfaceList* mme) noexcept;

  // Records the device pair the engine is about to open (the input device
  // only when it has used inputs). A pair other than the last one restarts
  // the log period. Engine thread.
  void Refresh(const AudioDevice* input, const AudioDevice* output, std::int32_t sampleRate);
  // Restarts the log period: its start becomes now, the counters 0.
  void StartLogPeriod();
  // Composes the text again. GUI thread.
  void Write();

  std::wstring Text() const;
  bool Changed() const;
  AudioReportFacts Facts() const;

  // The buffer size a device was given before any stream ran (Refresh
  // takes it from the opened pair afterwards).
  void SetBufferSize(std::int32_t frames);

  // The MIDI ports' last failure; cut to 255 units.
  void SetMidiError(const std::wstring& text);
  std::wstring MidiError() const;

  AudioStatusCounters counters;
  std::atomic<std::int32_t> inputLatency{0};
  std::atomic<std::int32_t> outputLatency{0};
  std::atomic<std::int32_t> asioInputSampleType{-1};
  std::atomic<std::int32_t> asioOutputSampleType{-1};

 private:
  void StartLogPeriodLocked();

  mutable std::mutex lock_;
  bool changed_ = true;
  std::wstring text_;
  AudioReportFacts facts_;
  FileTime periodStart_ = 0;
  std::wstring midiError_;
  const AudioInterfaceList* asio_ = nullptr;
  const AudioInterfaceList* mme_ = nullptr;
};
