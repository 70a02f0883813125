#pragma once
// A scripted wave driver: devices with names, channel counts and the formats
// they take; calls that fail on demand; buffers that the test finishes one
// at a time (marking the header done and signalling the output's event, as
// the system's driver does), or a device that stops answering.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "core/platform/waitable_event.h"
#include "devices/audio/wave_driver.h"

namespace tarvik_test {

class FakeWaveDriver final : public WaveDriver {
 public:
  struct Device {
    std::wstring name;
    std::int32_t channels = 2;
    bool capabilitiesFail = false;
    // The formats the device takes (queries and opens); all when empty.
    std::function<bool(const WaveFormat&)> accepts;
  };

  struct Opened {
    WaveDirection direction;
    std::uint32_t device;
    WaveFormat format;
  };

  std::vector<Device> inputs;
  std::vector<Device> outputs;
  bool failPause = false;
  bool failPrepare = false;
  bool failQueue = false;
  std::vector<Opened> opened;  // every successful open, in order
  std::vector<WaveFormat> offered;  // every format offered to Open, in order
  std::atomic<int> closes{0};
  std::atomic<int> starts{0};
  // Steady-clock times of the last queueing and of the last finished
  // buffer's signal, for the benchmarks.
  std::atomic<std::int64_t> lastQueueNanos{0};
  std::atomic<std::int64_t> lastFinishNanos{0};

  static bool Only16BitPcm(const WaveFormat& f) { return f.tag == kWaveFormatPcm && f.bits == 16; }
  static std::function<bool(const WaveFormat&)> OnlyBits(std::uint16_t bits) {
    return [bits](const WaveFormat& f) { return f.tag == kWaveFormatExtensible && f.bits == bits; };
  }

  std::uint32_t DeviceCount(WaveDirection d) override { return std::uint32_t(List(d).size()); }

  bool Capabilities(WaveDirection d, std::uint32_t device, WaveCaps& caps) override {
    const Device& dev = List(d).at(device);
    if (dev.capabilitiesFail) return false;
    caps.name = dev.name;
    caps.channels = dev.channels;
    return true;
  }

  bool QueryFormat(WaveDirection d, std::uint32_t device, const WaveFormat& format) override {
    std::lock_guard<std::mutex> hold(lock_);
    queried_.push_back({d, device, format});
    return Takes(d, device, format);
  }

  bool Open(WaveDirection d, std::uint32_t device, const WaveFormat& format, WaitableEvent* event,
            WaveHandle& handle) override {
    offered.push_back(format);
    if (!Takes(d, device, format)) return false;
    opened.push_back({d, device, format});
    event_ = event;
    handle = this;
    return true;
  }

  bool Close(WaveDirection, WaveHandle) override {
    ++closes;
    return true;
  }

  bool Prepare(WaveDirection, WaveHandle, WaveBuffer& buffer) override {
    if (failPrepare) return false;
    new (buffer.native) Header{};
    return true;
  }
  bool Unprepare(WaveDirection, WaveHandle, WaveBuffer&) override { return true; }

  bool Queue(WaveDirection, WaveHandle, WaveBuffer& buffer) override {
    if (failQueue) return false;
    std::lock_guard<std::mutex> hold(lock_);
    HeaderOf(buffer).done.store(false);
    queue_.push_back(&buffer);
    ++queuedCount_;
    lastQueueNanos.store(Now(), std::memory_order_release);
    return true;
  }

  bool IsDone(const WaveBuffer& buffer) override {
    return HeaderOf(const_cast<WaveBuffer&>(buffer)).done.load(std::memory_order_acquire);
  }

  bool Start(WaveDirection, WaveHandle) override {
    ++starts;
    return true;
  }
  bool Pause(WaveDirection, WaveHandle) override { return !failPause; }

  bool Reset(WaveDirection, WaveHandle) override {
    std::lock_guard<std::mutex> hold(lock_);
    for (WaveBuffer* b : queue_) HeaderOf(*b).done.store(true);
    queue_.clear();
    return true;
  }

  // The device finishes its oldest queued buffer: for an input, `fill`
  // writes its recording first. Returns a copy of the buffer's bytes as
  // they were when it finished (what was played); empty when nothing was
  // queued.
  std::vector<std::uint8_t> FinishNext(const std::function<void(WaveBuffer&)>& fill = nullptr) {
    WaveBuffer* buffer = nullptr;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (queue_.empty()) return {};
      buffer = queue_.front();
      queue_.pop_front();
    }
    if (fill) fill(*buffer);
    std::vector<std::uint8_t> played(buffer->data, buffer->data + buffer->bytes);
    HeaderOf(*buffer).done.store(true, std::memory_order_release);
    lastFinishNanos.store(Now(), std::memory_order_release);
    if (event_ != nullptr) event_->Set();
    return played;
  }

  std::size_t QueuedNow() {
    std::lock_guard<std::mutex> hold(lock_);
    return queue_.size();
  }
  std::int64_t QueuedTotal() {
    std::lock_guard<std::mutex> hold(lock_);
    return queuedCount_;
  }
  std::vector<Opened> Queried() {
    std::lock_guard<std::mutex> hold(lock_);
    return queried_;
  }

 private:
  struct Header {
    std::atomic<bool> done{false};
  };
  static_assert(sizeof(Header) <= sizeof(WaveBuffer::native));
  static Header& HeaderOf(WaveBuffer& b) { return *std::launder(reinterpret_cast<Header*>(b.native)); }

  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::vector<Device>& List(WaveDirection d) { return d == WaveDirection::Input ? inputs : outputs; }
  bool Takes(WaveDirection d, std::uint32_t device, const WaveFormat& f) {
    const Device& dev = List(d).at(device);
    return !dev.accepts || dev.accepts(f);
  }

  std::mutex lock_;
  std::deque<WaveBuffer*> queue_;
  std::int64_t queuedCount_ = 0;
  std::vector<Opened> queried_;
  WaitableEvent* event_ = nullptr;
};

}  // namespace tarvik_test
