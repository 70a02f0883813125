#pragma once
// A MIDI driver for tests: output device k is wired to input device k, so
// what a port sends arrives at the other port's input callback, with the
// driver's stamp (ms since the input started), short messages as MIM_DATA
// and long ones in the input's queued SysEx buffers, 512 bytes at a time.
// The clock moves only when the test (or a sleep) moves it, and the timer
// ticks only when the test runs it. Calls fail on demand.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "devices/midi/midi_driver.h"

namespace tarvik_test {

class LoopbackMidiDriver final : public MidiDriver {
 public:
  struct Sent {
    std::uint32_t ms;
    std::vector<std::uint8_t> bytes;
  };

  struct Input {
    std::uint32_t device = 0;
    MidiInputProc callback = nullptr;
    std::uintptr_t instance = 0;
    bool started = false;
    std::uint32_t startMs = 0;
    std::deque<MidiBuffer*> queued;
    bool open = false;
  };

  struct Output {
    std::uint32_t device = 0;
    bool open = false;
    std::vector<Sent> sent;
  };

  std::vector<std::wstring> inputNames;
  std::vector<std::wstring> outputNames;
  std::vector<std::uint16_t> outputTechnologies;  // by device; 0 when missing

  // Failures on demand (0: succeed).
  std::vector<MidiResult> inputCapsResults;  // by device
  MidiResult openResult = kMidiNoError;
  MidiResult prepareResult = kMidiNoError;
  int prepareFailsAfter = -1;  // that many prepares succeed, then prepareResult; -1: all get it
  MidiResult addBufferResult = kMidiNoError;
  MidiResult startResult = kMidiNoError;
  MidiResult sendResult = kMidiNoError;  // kMidiErrorNotReady: the device does not take output
  int stillPlayingAnswers = 0;  // unprepares of output buffers that answer "still playing"
  // Milliseconds the clock moves during each midiInStart, attempt by attempt.
  std::vector<std::uint32_t> startTakesMs;
  // The count the driver reports for a returned buffer instead of the true one.
  std::int64_t bytesRecordedOverride = -1;

  std::uint32_t nowMs = 1000;
  std::function<void(std::uint32_t)> onSleep;  // after the clock moved
  std::uint32_t resolution = 1;

  std::vector<std::uint32_t> starts, stops, resets, closes;  // input devices, in call order
  std::vector<std::uint32_t> addedBuffers;                  // adds per call, input buffer count at each
  int prepares = 0;
  int unprepares = 0;
  std::size_t lostLongBytes = 0;  // long input that found no queued buffer

  std::deque<Input> inputs;
  std::deque<Output> outputs;

  std::uint32_t DeviceCount(MidiDirection d) override {
    return std::uint32_t(d == MidiDirection::Input ? inputNames.size() : outputNames.size());
  }

  MidiResult Capabilities(MidiDirection d, std::uint32_t device, MidiCaps& caps) override {
    const auto& names = d == MidiDirection::Input ? inputNames : outputNames;
    if (device >= names.size()) return 2;
    if (d == MidiDirection::Input && device < inputCapsResults.size() && inputCapsResults[device] != 0)
      return inputCapsResults[device];
    caps.name = names[device];
    caps.technology = d == MidiDirection::Output && device < outputTechnologies.size() ? outputTechnologies[device] : 0;
    return kMidiNoError;
  }

  MidiResult OpenInput(std::uint32_t device, MidiInputProc callback, std::uintptr_t instance,
                       MidiHandle& handle) override {
    if (openResult != kMidiNoError) return openResult;
    Input& in = inputs.emplace_back();
    in.device = device;
    in.callback = callback;
    in.instance = instance;
    in.open = true;
    handle = &in;
    return kMidiNoError;
  }

  MidiResult OpenOutput(std::uint32_t device, MidiHandle& handle) override {
    if (openResult != kMidiNoError) return openResult;
    Output& out = outputs.emplace_back();
    out.device = device;
    out.open = true;
    handle = &out;
    return kMidiNoError;
  }

  MidiResult Close(MidiDirection d, MidiHandle h) override {
    if (d == MidiDirection::Input) {
      static_cast<Input*>(h)->open = false;
      closes.push_back(static_cast<Input*>(h)->device);
    } else {
      static_cast<Output*>(h)->open = false;
    }
    return kMidiNoError;
  }

  MidiResult Reset(MidiDirection d, MidiHandle h) override {
    if (d == MidiDirection::Input) {
      Input& in = *static_cast<Input*>(h);
      resets.push_back(in.device);
      in.started = false;
      // Every queued buffer comes back, empty.
      while (!in.queued.empty()) {
        MidiBuffer* b = in.queued.front();
        in.queued.pop_front();
        Record(*b).done = true;
        Record(*b).recorded = 0;
        in.callback(h, kMidiInputLongData, in.instance, reinterpret_cast<std::uintptr_t>(b), 0);
      }
    }
    return kMidiNoError;
  }

  MidiResult Prepare(MidiDirection, MidiHandle, MidiBuffer& buffer) override {
    ++prepares;
    if (prepareResult != kMidiNoError && (prepareFailsAfter < 0 || prepares > prepareFailsAfter)) return prepareResult;
    new (buffer.native) Header{};
    Record(buffer).prepared = true;
    return kMidiNoError;
  }

  MidiResult Unprepare(MidiDirection d, MidiHandle, MidiBuffer& buffer) override {
    ++unprepares;
    if (d == MidiDirection::Output && stillPlayingAnswers > 0) {
      --stillPlayingAnswers;
      return kMidiErrorStillPlaying;
    }
    Record(buffer).prepared = false;
    return kMidiNoError;
  }

  bool IsDone(const MidiBuffer& buffer) override { return Record(buffer).done; }
  std::uint32_t BytesRecorded(const MidiBuffer& buffer) override {
    return bytesRecordedOverride >= 0 ? std::uint32_t(bytesRecordedOverride) : Record(buffer).recorded;
  }

  MidiResult AddInputBuffer(MidiHandle h, MidiBuffer& buffer) override {
    if (addBufferResult != kMidiNoError) return addBufferResult;
    Input& in = *static_cast<Input*>(h);
    Record(buffer).done = false;
    in.queued.push_back(&buffer);
    addedBuffers.push_back(std::uint32_t(in.queued.size()));
    return kMidiNoError;
  }

  MidiResult StartInput(MidiHandle h) override {
    Input& in = *static_cast<Input*>(h);
    const std::size_t attempt = starts.size();
    starts.push_back(in.device);
    if (startResult != kMidiNoError) return startResult;
    in.startMs = nowMs;
    in.started = true;
    if (attempt < startTakesMs.size()) nowMs += startTakesMs[attempt];
    return kMidiNoError;
  }

  MidiResult StopInput(MidiHandle h) override {
    Input& in = *static_cast<Input*>(h);
    stops.push_back(in.device);
    in.started = false;
    return kMidiNoError;
  }

  MidiResult SendShort(MidiHandle h, std::uint32_t message) override {
    if (sendResult != kMidiNoError) return sendResult;
    Output& out = *static_cast<Output*>(h);
    const std::uint32_t length = ShortLength(std::uint8_t(message));
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < length; ++i) bytes.push_back(std::uint8_t(message >> (8 * i)));
    out.sent.push_back({nowMs, bytes});
    if (Input* in = InputOf(out.device)) DeliverShort(*in, message);
    return kMidiNoError;
  }

  MidiResult SendLong(MidiHandle h, MidiBuffer& buffer) override {
    if (sendResult != kMidiNoError) return sendResult;
    Output& out = *static_cast<Output*>(h);
    std::vector<std::uint8_t> bytes(buffer.data, buffer.data + buffer.length);
    out.sent.push_back({nowMs, bytes});
    Record(buffer).done = true;
    if (Input* in = InputOf(out.device)) DeliverLong(*in, bytes);
    return kMidiNoError;
  }

  std::uint32_t Milliseconds() override { return nowMs; }
  void Sleep(std::uint32_t ms) override {
    nowMs += ms;
    if (onSleep) onSleep(ms);
  }

  std::uint32_t TimerResolution() override { return resolution; }
  bool StartTimer(std::uint32_t periodMs, MidiTickProc tick, void* context) override {
    period_ = periodMs;
    tick_ = tick;
    context_ = context;
    return true;
  }
  void StopTimer() override { tick_ = nullptr; }
  bool TimerRuns() const { return tick_ != nullptr; }

  // Moves the clock by `ms`, ticking once per timer period on the way.
  void Run(std::uint32_t ms) {
    for (std::uint32_t t = 0; t < ms; t += period_) {
      nowMs += period_;
      Tick();
    }
  }
  void Tick() {
    if (tick_ != nullptr) tick_(context_);
  }

  // What a device on input `device` sends, as its driver delivers it.
  void DeliverShort(std::uint32_t device, std::uint32_t packed) {
    if (Input* in = InputFor(device)) DeliverShort(*in, packed);
  }
  void DeliverLong(std::uint32_t device, const std::vector<std::uint8_t>& bytes) {
    if (Input* in = InputFor(device)) DeliverLong(*in, bytes);
  }
  // A driver error on a long input: the buffer comes back unfilled.
  void DeliverLongError(std::uint32_t device) {
    Input* in = InputFor(device);
    if (in == nullptr || in->queued.empty()) return;
    MidiBuffer* b = in->queued.front();
    in->queued.pop_front();
    Record(*b).done = true;
    in->callback(in, kMidiInputLongError, in->instance, reinterpret_cast<std::uintptr_t>(b), 0);
  }

  std::size_t QueuedBuffers(std::uint32_t device) {
    Input* in = InputFor(device);
    return in != nullptr ? in->queued.size() : 0;
  }
  const std::vector<Sent>& SentOn(std::uint32_t device) {
    static const std::vector<Sent> none;
    for (auto it = outputs.rbegin(); it != outputs.rend(); ++it)
      if (it->device == device) return it->sent;
    return none;
  }

 private:
  struct Header {
    bool prepared = false;
    bool done = false;
    std::uint32_t recorded = 0;
  };
  static Header& Record(MidiBuffer& b) { return *std::launder(reinterpret_cast<Header*>(b.native)); }
  static const Header& Record(const MidiBuffer& b) {
    return *std::launder(reinterpret_cast<const Header*>(b.native));
  }

  static std::uint32_t ShortLength(std::uint8_t status) {
    if (status >= 0xF8) return 1;
    if (status == 0xF1 || (status >= 0xC0 && status < 0xE0)) return 2;
    return 3;
  }

  Input* InputFor(std::uint32_t device) {
    for (auto it = inputs.rbegin(); it != inputs.rend(); ++it)
      if (it->device == device && it->open) return &*it;
    return nullptr;
  }
  Input* InputOf(std::uint32_t outputDevice) {
    Input* in = InputFor(outputDevice);
    return in != nullptr && in->started ? in : nullptr;
  }

  void DeliverShort(Input& in, std::uint32_t packed) {
    if (!in.started) return;
    in.callback(&in, kMidiInputData, in.instance, packed, nowMs - in.startMs);
  }

  void DeliverLong(Input& in, const std::vector<std::uint8_t>& bytes) {
    if (!in.started) return;
    std::size_t at = 0;
    while (at < bytes.size()) {
      if (in.queued.empty()) {
        lostLongBytes += bytes.size() - at;
        return;
      }
      MidiBuffer* b = in.queued.front();
      in.queued.pop_front();
      const std::size_t n = std::min<std::size_t>(b->length, bytes.size() - at);
      std::memcpy(b->data, bytes.data() + at, n);
      Record(*b).recorded = std::uint32_t(n);
      Record(*b).done = true;
      at += n;
      in.callback(&in, kMidiInputLongData, in.instance, reinterpret_cast<std::uintptr_t>(b), nowMs - in.startMs);
    }
  }

  std::uint32_t period_ = 1;
  MidiTickProc tick_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace tarvik_test
