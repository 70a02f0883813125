// Arbitrary answers of an ASIO driver: channel counts, names without
// terminators, sample types, clock sources, buffer sizes, rates, error codes
// and time records, through the driver list and a device's whole life
// (select, open, buffer switches with reading and writing, close): the
// program stays within the buffers it was given and the records it reads.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "devices/audio/asio/asio_device.h"
#include "devices/audio/asio/asio_driver_list.h"
#include "devices/audio/asio/asio_driver_registry.h"
#include "devices/audio/asio/asio_host.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/audio_status_report.h"
#include "devices/audio/channel_mask.h"
#include "engine/streams/audio_block.h"

namespace {

// The fuzzer's bytes, read in order; zeros once they are used up.
class Answers {
 public:
  Answers(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Once the input is used up, the zeros make Error() report success and Init() accept, so a short
  // input still runs on through the paths where the driver works.
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int32_t Int() {
    std::uint32_t v = 0;
    // The first byte ends up highest: 00 00 01 02 gives 258. The sum is built unsigned, so
    // shifting into the top bit is well defined.
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return std::int32_t(v);
  }
  // Mostly small values, sometimes anything.
  std::int32_t Small() {
    const std::uint8_t b = Byte();
    // Bytes below 0xf0 give -2 to 21, so 50 gives 0 and a used-up input gives -2. The other
    // sixteen byte values take four more bytes and can give any 32-bit number.
    return b < 0xf0 ? std::int32_t(b % 24) - 2 : Int();
  }
  AsioError Error() {
    const std::uint8_t b = Byte();
    // Three quarters of the byte values succeed, so that long call sequences are reached. The rest
    // give -1000 to -993: 0xc3 is 195, 195 % 8 is 3, and the result is -997.
    return b < 0xc0 ? kAsioOk : -1000 + std::int32_t(b % 8);
  }
  // No terminator is added, so a name can fill its whole array without a zero in it.
  void Bytes(char* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = char(Byte());
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Every scripted answer takes its bytes from the one stream at the moment of the call. The meaning
// of a byte therefore depends on the order of the host's calls, and adding or removing a read here
// shifts all later answers of an existing input.
class ScriptedDriver final : public AsioDriver {
 public:
  explicit ScriptedDriver(Answers& a) : a_(a) {}
  std::int32_t QueryInterface(const AsioGuid&, void**) override { return -1; }
  std::uint32_t AddRef() override { return 2; }
  // The count is a constant and nothing is deleted, because the driver is a local object of the
  // entry function and lives until that returns.
  std::uint32_t Release() override { return 1; }
  AsioBool Init(void*) override { return a_.Byte() < 0xf8 ? 1 : 0; }
  void GetDriverName(char name[32]) override { a_.Bytes(name, 32); }
  std::int32_t GetDriverVersion() override { return a_.Int(); }
  void GetErrorMessage(char message[124]) override { a_.Bytes(message, 124); }
  AsioError Start() override { return a_.Error(); }
  AsioError Stop() override { return a_.Error(); }
  AsioError GetChannels(std::int32_t* inputs, std::int32_t* outputs) override {
    *inputs = a_.Small();
    *outputs = a_.Small();
    return a_.Error();
  }
  AsioError GetLatencies(std::int32_t* input, std::int32_t* output) override {
    *input = a_.Int();
    *output = a_.Int();
    return a_.Error();
  }
  // The four sizes need not agree with each other: the smallest may exceed the largest or be
  // negative. The preferred size is a multiple of 16, mostly -32 to 336, so it often passes the
  // frame limit of CreateBuffers. The product is unsigned because a large answer would overflow a
  // signed one.
  AsioError GetBufferSize(std::int32_t* smallest, std::int32_t* largest, std::int32_t* preferred,
                          std::int32_t* granularity) override {
    *smallest = a_.Int();
    *largest = a_.Int();
    *preferred = std::int32_t(std::uint32_t(a_.Small()) * 16u);
    *granularity = a_.Int();
    return a_.Error();
  }
  AsioError CanSampleRate(double) override { return a_.Error(); }
  AsioError GetSampleRate(double* rate) override {
    std::int64_t bits = std::int64_t(std::uint32_t(a_.Int())) << 32 | std::uint32_t(a_.Int());
    // The rate is any bit pattern, so it may be negative, infinite or not a number.
    std::memcpy(rate, &bits, 8);
    return a_.Error();
  }
  AsioError SetSampleRate(double) override { return a_.Error(); }
  AsioError GetClockSources(AsioClockSource* sources, std::int32_t* count) override {
    // The loop still needs the caller's room in *count, so the claimed number is stored only after
    // it. With room for 8 and a claim of 21, eight records are written and 21 is reported; a
    // negative claim writes none.
    const std::int32_t n = a_.Small();
    // A driver may claim more than the room it was given; it writes only that.
    for (std::int32_t i = 0; i < std::min(n, *count); ++i) {
      sources[i].index = a_.Small();
      sources[i].isCurrentSource = a_.Byte() & 1;
      a_.Bytes(sources[i].name, sizeof sources[i].name);
    }
    *count = n;
    return a_.Error();
  }
  AsioError SetClockSource(std::int32_t) override { return a_.Error(); }
  AsioError GetSamplePosition(AsioWide* position, AsioWide* systemTime) override {
    *position = AsioWide::Of(std::int64_t(a_.Int()));
    *systemTime = AsioWide::Of(std::int64_t(a_.Int()));
    return a_.Error();
  }
  AsioError GetChannelInfo(AsioChannelInfo* info) override {
    info->isActive = a_.Byte() & 1;
    info->sampleType = a_.Small();
    a_.Bytes(info->name, sizeof info->name);
    // The record is filled in even when an error is returned, so the caller can meet a failure
    // together with plausible data.
    return a_.Error();
  }
  AsioError CreateBuffers(AsioBufferInfo* buffers, std::int32_t count, std::int32_t frames,
                          AsioCallbacks*) override {
    // These limits keep the memory bounded whatever the host asks for. A refused call leaves the
    // buffer pointers and the earlier memory untouched.
    if (count < 0 || count > kMaxAsioBuffers || frames <= 0 || frames > 4096) return kAsioInvalidMode;
    // Each half is an allocation of its own with 8 bytes a frame, enough for a 64-bit sample, so
    // an access past its end does not land in the neighbouring half. Buffer 3, half 1 is entry 3 *
    // 2 + 1 = 7.
    memory_.assign(std::size_t(count) * 2, std::vector<std::uint8_t>(std::size_t(frames) * 8, 0x5a));
    for (std::int32_t i = 0; i < count; ++i)
      for (int half = 0; half < 2; ++half) buffers[i].buffers[half] = memory_[std::size_t(i) * 2 + half].data();
    return a_.Error();
  }
  // The memory is kept, so the pointers given out stay valid until the next CreateBuffers that
  // succeeds in its size check or until the driver goes.
  AsioError DisposeBuffers() override { return a_.Error(); }
  AsioError ControlPanel() override { return kAsioOk; }
  AsioError Future(std::int32_t, void*) override { return kAsioInvalidParameter; }
  AsioError OutputReady() override { return a_.Error(); }

 private:
  Answers& a_;
  std::vector<std::vector<std::uint8_t>> memory_;
};

class OneDriver final : public AsioDriverRegistry {
 public:
  explicit OneDriver(AsioDriver* driver) : driver_(driver) {}
  std::int32_t Count() override { return 1; }
  bool Name(std::int32_t, std::size_t, std::string& name) override {
    name = "Fuzzed";
    return true;
  }
  // The same driver is handed out at each call and stays owned by the entry function.
  AsioDriver* Create(const std::string&) override { return driver_; }

 private:
  AsioDriver* driver_;
};

}  // namespace

// The objects refer to one another and are destroyed in reverse order, so the device goes before
// the list, the host, the registry and the driver. Keep that order of declaration.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Answers answers(data, size);
  ScriptedDriver driver(answers);
  OneDriver registry(&driver);
  AsioHost host(registry);
  AsioDriverList list(host, AsioTrace(), AudioManager::StandardRates());
  AudioStatusReport report;
  AsioDevice device(list, 0, nullptr, &report);
  ChannelMask inputs, outputs;
  // Each channel uses up two bytes, and only their lowest bits count.
  for (std::int32_t c = 0; c < kMaxDeviceChannels; ++c) {
    if (answers.Byte() & 1) inputs.Set(c);
    if (answers.Byte() & 1) outputs.Set(c);
  }
  if (!device.SelectChannels(inputs, outputs)) return 0;
  device.SetClockSource(answers.Small());
  AudioCycle cycle;
  cycle.sampleRate = 48000.0;
  if (!device.Open(cycle)) return 0;
  // The engine's blocks: as many channels as the device uses, frames as
  // the fuzzer says (the engine gives whole buffers, but a short block must
  // be safe too).
  const std::int32_t channels = std::max(device.usedInputs, device.usedOutputs);
  const std::int32_t frames = std::min(device.bufferFrames, 4096);
  // At least one float is allocated, so the data pointer is usable even when the device has no
  // channels or no frames.
  std::vector<float> samples(std::size_t(std::max(channels, 1)) * std::size_t(std::max(frames, 1)), 0.5f);
  AudioBlock block;
  // The block is up to three frames short: 64 frames and a byte of 7 give 61. The outer max stops
  // a tiny buffer from going negative.
  block.frames = std::max(frames - (answers.Byte() & 3), 0);
  block.channels = channels;
  block.format = kFloat32;
  block.bytesPerSample = 4;
  // The stride is in bytes and follows the full frame count, not the shortened block. With 64
  // frames it is 256, and channels times stride is exactly the size of the sample vector.
  block.channelStride = std::uint32_t(std::max(frames, 1)) * 4;
  block.data = samples.data();
  block.silent = answers.Byte() & 1;
  for (int k = 0; k < 4; ++k) {
    AsioTime time;
    time.timeInfo.flags = answers.Byte();
    time.timeInfo.samplePosition = AsioWide::Of(std::int64_t(answers.Int()));
    time.timeInfo.sampleRate = double(answers.Small());
    // ASIO has only halves 0 and 1, but mostly -2 to 21 arrives here, so the callbacks must cope
    // with an index outside the pair.
    const std::int32_t half = answers.Small();
    if (answers.Byte() & 1) {
      AsioDevice::OnBufferSwitchTimeInfo(&time, half, 1);
    } else {
      AsioDevice::OnBufferSwitch(half, 1);
    }
    device.ReadInput(block);
    device.WriteOutput(block);
    AsioDevice::OnAsioMessage(answers.Small(), answers.Small(), nullptr, nullptr);
  }
  // Start comes after the rounds above, so the callbacks have already run before this call.
  device.Start();
  device.Close();
  return 0;
}
