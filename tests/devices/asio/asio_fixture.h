#pragma once
// What the ASIO tests share: the installed test driver, a host and driver
// list over it tracing into a log of their own, a status report, and a
// cycle that plays the driver's inputs back to its outputs.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/log/log_file.h"
#include "devices/audio/asio/asio_device.h"
#include "devices/audio/asio/asio_driver_list.h"
#include "devices/audio/asio/asio_host.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/audio_status_report.h"
#include "engine/streams/audio_block.h"
#include "tests/devices/asio/installed_test_driver.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace tarvik_test {

// The system reference the tests hand to drivers.
inline void* const kSystemReference = reinterpret_cast<void*>(std::uintptr_t(0x1234));

struct AsioFixture {
  explicit AsioFixture(std::vector<std::string> names = {kTestDriverName})
      : driver(std::move(names)), log(std::make_shared<LogFile>(folder.Path(L"trace.txt"), 500)) {
    log->Open(true);
    host = std::make_unique<AsioHost>(driver.Registry());
  }

  // Builds the list (with the trace on); settings apply to drivers loaded
  // afterwards.
  AsioDriverList& List() {
    if (list == nullptr) list = std::make_unique<AsioDriverList>(*host, AsioTrace(log), AudioManager::StandardRates());
    return *list;
  }
  std::unique_ptr<AsioDevice> Device(const std::string& name = kTestDriverName) {
    auto device = CreateAsioDevice(List(), FromUtf8(name), kSystemReference, &report);
    return std::unique_ptr<AsioDevice>(static_cast<AsioDevice*>(device.release()));
  }

  // The trace's lines without their time stamps.
  std::vector<std::string> Trace() const {
    std::ifstream in(std::filesystem::path(folder.Path(L"trace.txt")), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    for (std::size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
      const std::string line = text.substr(from, end - from);
      const std::size_t stamp = line.find(" - ");
      lines.push_back(stamp == std::string::npos ? line : line.substr(stamp + 3));
    }
    return lines;
  }

  const TestAsioDriverControl& Control() const { return driver.Control(); }
  bool WaitForBuffers(std::int64_t count) const {
    return WaitUntil([&] { return Control().buffersSwitched() >= count; }, 20000);
  }

  InstalledTestDriver driver;
  TempFolder folder;
  std::shared_ptr<LogFile> log;
  std::unique_ptr<AsioHost> host;
  std::unique_ptr<AsioDriverList> list;
  AudioStatusReport report;
};

// The cycle that calls `user`'s static Run once per buffer.
template <class User>
AudioCycle CycleOf(User& user, double rate) {
  AudioCycle c;
  c.sampleRate = rate;
  c.process = &User::Run;
  c.user = &user;
  return c;
}

// One planar block of any format with its own bytes.
struct FormatBlock {
  FormatBlock(std::int32_t frames, std::int32_t channels, std::int32_t format)
      : bytes(std::size_t(frames) * std::size_t(channels) * std::size_t(BytesPerSample(format))) {
    block.frames = frames;
    block.channels = channels;
    block.format = format;
    block.bytesPerSample = std::uint32_t(BytesPerSample(format));
    block.channelStride = std::uint32_t(frames) * block.bytesPerSample;
    block.data = bytes.data();
    block.silent = 0;
  }
  double Sample(std::int32_t channel, std::int32_t frame) const;
  void SetSample(std::int32_t channel, std::int32_t frame, double value);
  std::vector<std::uint8_t> bytes;
  AudioBlock block;
};

inline double FormatBlock::Sample(std::int32_t channel, std::int32_t frame) const {
  const std::uint8_t* p = block.Channel(channel) + std::size_t(frame) * block.bytesPerSample;
  switch (block.format) {
    case kFloat32: {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    case kFloat64: {
      double d;
      std::memcpy(&d, p, 8);
      return d;
    }
    case kInt16: {
      std::int16_t v;
      std::memcpy(&v, p, 2);
      return v / 32768.0;
    }
    case kInt24: {
      const std::int32_t v = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                          std::uint32_t(p[2]) << 24) >> 8;
      return v / 8388608.0;
    }
    case kInt32: {
      std::int32_t v;
      std::memcpy(&v, p, 4);
      return v / 2147483648.0;
    }
    default:
      return 0.0;
  }
}

inline void FormatBlock::SetSample(std::int32_t channel, std::int32_t frame, double value) {
  std::uint8_t* p = block.Channel(channel) + std::size_t(frame) * block.bytesPerSample;
  const float f = float(value);
  if (block.format == kFloat32) std::memcpy(p, &f, 4);
  if (block.format == kFloat64) std::memcpy(p, &value, 8);
}

// The engine's part of a cycle: the device's inputs into a block, the block
// back to the device's outputs; what was read, and the skipped flag the
// engine reads and clears, are kept for the test.
struct LoopbackCycle {
  LoopbackCycle(AsioDevice& d, std::int32_t frames, std::int32_t channels, std::int32_t format, std::int32_t cycles)
      : device(d), block(frames, channels, format), read(std::size_t(cycles) * std::size_t(frames) * std::size_t(channels)),
        skipped(std::size_t(cycles)) {}

  AudioCycle Cycle(double rate) {
    AudioCycle c;
    c.sampleRate = rate;
    c.user = this;
    c.process = [](void* user, std::int32_t) noexcept { static_cast<LoopbackCycle*>(user)->Run(); };
    return c;
  }
  void Run() noexcept {
    const std::int32_t n = cycles.load();
    // Unread channels keep this value.
    std::memset(block.bytes.data(), 0x11, block.bytes.size());
    device.ReadInput(block.block);
    const std::int32_t frames = block.block.frames, channels = block.block.channels;
    if (std::size_t(n) < skipped.size()) {
      for (std::int32_t c = 0; c < channels; ++c)
        for (std::int32_t f = 0; f < frames; ++f)
          read[(std::size_t(n) * std::size_t(channels) + std::size_t(c)) * std::size_t(frames) + std::size_t(f)] =
              block.Sample(c, f);
      skipped[std::size_t(n)] = device.bufferSkipped;
    }
    device.bufferSkipped = false;
    device.WriteOutput(block.block);
    cycles.store(n + 1);
  }
  double Read(std::int32_t cycle, std::int32_t channel, std::int32_t frame) const {
    const std::size_t frames = std::size_t(block.block.frames), channels = std::size_t(block.block.channels);
    return read[(std::size_t(cycle) * channels + std::size_t(channel)) * frames + std::size_t(frame)];
  }

  AsioDevice& device;
  FormatBlock block;
  std::vector<double> read;
  std::vector<bool> skipped;
  std::atomic<std::int32_t> cycles{0};
};

}  // namespace tarvik_test
