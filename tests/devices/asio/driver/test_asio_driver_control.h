#pragma once
// The test ASIO driver's settings and the control table through which a test
// sets them and reads what the driver saw and played. The table is plain C
// data and functions, so that it crosses the boundary of the driver DLL.

#include <cstdint>

constexpr std::int32_t kTestDriverMaxChannels = 32;
constexpr std::int32_t kTestDriverMaxClocks = 8;
constexpr std::int32_t kTestDriverMaxRates = 8;

struct TestAsioDriverSettings {
  TestAsioDriverSettings() {
    for (std::int32_t c = 0; c < kTestDriverMaxChannels; ++c) inputTypes[c] = outputTypes[c] = 19;  // float32, LSB
  }

  std::int32_t inputs = 2;
  std::int32_t outputs = 2;
  std::int32_t inputTypes[kTestDriverMaxChannels];
  std::int32_t outputTypes[kTestDriverMaxChannels];
  // A channel whose information call fails (inputs first, then outputs);
  // -1: none.
  std::int32_t failingChannelInfo = -1;
  std::int32_t channelsError = 0;  // the answer of the channel-count call when not 0

  // Rates the driver runs at; the first is where it starts.
  std::int32_t rateCount = 2;
  double rates[kTestDriverMaxRates] = {48000.0, 44100.0};
  std::int32_t setRateError = 0;       // the answer of every rate setting when not 0
  std::int32_t externalRateResult = 0; // the answer of setting rate 0 (the external clock's)
  std::int32_t getRateError = 0;
  double reportedRate = -1.0;          // what the rate call reports when >= 0

  std::int32_t clockCount = 1;
  std::int32_t currentClock = 0;        // -1: no source marked current
  std::int32_t clockIndexOffset = 0;    // the index of source n is n + offset (n > 0)
  std::int32_t clockSelectError = 0;
  bool clockFollowsSelection = true;    // a selected source becomes current

  std::int32_t smallestBuffer = 32;
  std::int32_t largestBuffer = 2048;
  std::int32_t preferredBuffer = 64;
  std::int32_t granularity = -1;
  std::int32_t inputLatency = 0;
  std::int32_t outputLatency = 0;
  bool outputReady = true;

  bool refuseInit = false;
  bool useTimeInfo = true;     // when the program says it takes the time record
  bool realTime = true;        // buffers at the block period; else back to back
  std::int32_t stopAfterBuffers = -1;  // the switch thread ends after this many
  // Events at a buffer number (-1: never).
  std::int32_t resetRequestAt = -1;
  std::int32_t latencyChangeAt = -1;
  std::int32_t resyncRequestAt = -1;
  std::int32_t rateChangeAt = -1;
  double changedRate = 0.0;
  // The switch thread stalls before this buffer for `stallBuffers` periods:
  // the hardware's position runs on, so the next buffer comes later in the
  // stream (and on the same half when the count is odd).
  std::int32_t stallAt = -1;
  std::int32_t stallBuffers = 0;

  std::int32_t captureFrames = 48000;  // per output channel
};

struct TestAsioDriverControl {
  // Settings for drivers created from now on; empties the capture.
  void (*configure)(const TestAsioDriverSettings* settings);
  std::int32_t (*liveDrivers)();
  std::int64_t (*buffersSwitched)();  // by the last driver started
  std::int64_t (*capturedFrames)();   // per output channel
  // The bytes the driver took from an output channel's buffers, buffer
  // after buffer, in the channel's sample type; null when it has none.
  const std::uint8_t* (*capturedOutput)(std::int32_t channel);
  std::int32_t (*selectedClock)();  // the last clock reference set, -1 none
  double (*lastRateSet)();          // -1 none
  void* (*systemReference)();
  std::int64_t (*outputReadyCalls)();
};

// The sample a channel's input plays at a stream frame, exact in every
// sample type: k / 1024 with |k| <= 1000.
inline double TestDriverInputSample(std::int64_t frame, std::int32_t channel) {
  return double((frame * 7 + channel * 131) % 2001 - 1000) / 1024.0;
}

extern "C" const TestAsioDriverControl* TestAsioDriverControlTable();
