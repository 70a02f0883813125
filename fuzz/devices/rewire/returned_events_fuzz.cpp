// Arbitrary answers of a ReWire engine: device records without terminators
// and with any channel count and event room, event descriptions, and drives
// that return any events with any count: the host stays within the records
// and buffers it gave, and its device records stay readable.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devices/rewire/rewire_host.h"

namespace {

// The fuzzer's bytes, read in order; zeros once they are used up.
struct ReWireFuzzAnswers {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::uint32_t Word() {
    std::uint32_t v = 0;
    // The first byte ends up highest, so 00 00 02 01 gives 513.
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return v;
  }
  void Fill(void* to, std::size_t bytes) {
    auto* out = static_cast<std::uint8_t*>(to);
    for (std::size_t i = 0; i < bytes; ++i) out[i] = Byte();
  }
  // A byte of 0xe0 or more takes a second byte as the result code, so codes from 0 to 255 can come
  // back. A used-up input answers with success.
  ReWireResult Answer() { return Byte() < 0xe0 ? kReWireOk : ReWireResult(Byte()); }
};

// The entry points are plain functions without a context argument, so they reach the input through
// this shared object. The entry function resets it for each input.
ReWireFuzzAnswers answers;

ReWireResult FuzzOpen(const ReWireOpenInfo*) { return kReWireOk; }
ReWireResult FuzzIsCloseOk(std::uint8_t* ok) {
  *ok = 1;
  return kReWireOk;
}
ReWireResult FuzzClose() { return kReWireOk; }
ReWireResult FuzzDeviceCount(std::int32_t* count) {
  *count = answers.Byte() % 4;
  return kReWireOk;
}
ReWireResult FuzzDeviceInfo(std::int32_t, ReWireDeviceInfo* info) {
  // Mostly the name, count and room; the channel names come in short.
  answers.Fill(info->name, sizeof info->name);
  // Any 32-bit value can come out, negative ones included.
  info->channelCount = std::int32_t(answers.Word());
  // Only 40 bytes from the start of the first channel name are written; the rest of the names stay
  // as the caller left them.
  answers.Fill(info->channelNames[0], 40);
  answers.Fill(info->stereoPairBits, sizeof info->stereoPairBits);
  // Mostly an even number from 0 to 510: bytes 0x10 and 0x20 give 64. A first byte of 0xf0 or more
  // gives any 32-bit room.
  info->maxOutputEvents = answers.Byte() < 0xf0 ? answers.Byte() * 2u : answers.Word();
  return answers.Answer();
}
ReWireResult FuzzOpenDevice(std::int32_t index, ReWireHandle* handle) {
  *handle = ReWireHandle(index + 1);
  return kReWireOk;
}
ReWireResult FuzzIsCloseDeviceOk(ReWireHandle, std::uint8_t* ok) {
  *ok = 1;
  return kReWireOk;
}
// Serves closing a device and launching and quitting its panel, which share this signature.
ReWireResult FuzzHandleCall(ReWireHandle) { return kReWireOk; }
ReWireResult FuzzIdle() { return kReWireOk; }
ReWireResult FuzzPanelLaunched(ReWireHandle, std::uint8_t* launched) {
  *launched = answers.Byte() & 1;
  return kReWireOk;
}
// A channel is filled only if it has a buffer and its request bit is set; channel 37 is bit 5 of
// word 1. The fill trusts the frame count in the transport, so a count larger than the buffers
// would show as a write past them.
ReWireResult FuzzDrive(ReWireHandle, ReWireDriveInput* input, ReWireDriveOutput* output) {
  // Renders into every channel it is given, as a device would.
  for (std::int32_t c = 0; c < kReWireMaxChannels; ++c)
    if (input->channelBuffers[c] != nullptr && (input->requestedChannels[c / 32] >> (c % 32) & 1u) != 0)
      std::fill(input->channelBuffers[c], input->channelBuffers[c] + input->transport.frames, 0.25f);
  // At most 255 events are written, and never more than the capacity the host states.
  const std::uint32_t written = std::min<std::uint32_t>(answers.Byte(), output->events.capacity);
  for (std::uint32_t i = 0; i < written; ++i) {
    answers.Fill(&output->events.events[i], sizeof(ReWireEvent));
    // The type is set after the raw fill and replaces its bytes. About a third of the draws give
    // any type from 0 to 255, the others 10 to 17.
    output->events.events[i].type = std::uint16_t(answers.Byte() % 3 == 0 ? answers.Byte() : 10 + answers.Byte() % 8);
  }
  // A byte below 0x20 reports a count unrelated to the events written, so the host cannot rely on
  // it as a bound. A used-up input reports 0.
  output->events.count = answers.Byte() < 0x20 ? answers.Word() : written;
  answers.Fill(output->servedChannels, 4);
  return answers.Answer();
}
ReWireResult FuzzEventInfo(ReWireHandle, ReWireEventInfo* info) {
  answers.Fill(info->busBits, 4);
  return answers.Answer();
}
ReWireResult FuzzBusInfo(ReWireHandle, std::uint16_t, ReWireEventBusInfo* info) {
  info->channelBits = answers.Word();
  return answers.Answer();
}
ReWireResult FuzzChannelInfo(ReWireHandle, const ReWireEventTarget*, ReWireEventChannelInfo* info) {
  answers.Fill(info->instrumentFlags, sizeof info->instrumentFlags);
  // The name may lack a terminator, as the fill covers the whole array.
  answers.Fill(info->name, sizeof info->name);
  answers.Fill(info->controllerBits, 4);
  return answers.Answer();
}
ReWireResult FuzzControllerInfo(ReWireHandle, const ReWireEventTarget*, std::int32_t, ReWireControllerInfo* info) {
  answers.Fill(info->name, sizeof info->name);
  return answers.Answer();
}
ReWireResult FuzzAudioInfo(const ReWireAudioInfo*) { return kReWireOk; }

ReWireEntryPoints FuzzEngine() {
  ReWireEntryPoints e;
  e.open = FuzzOpen;
  e.isCloseOk = FuzzIsCloseOk;
  e.close = FuzzClose;
  e.getDeviceCount = FuzzDeviceCount;
  e.getDeviceInfo = FuzzDeviceInfo;
  e.openDevice = FuzzOpenDevice;
  e.isCloseDeviceOk = FuzzIsCloseDeviceOk;
  e.closeDevice = FuzzHandleCall;
  e.driveAudio = FuzzDrive;
  e.idle = FuzzIdle;
  e.launchPanelApp = FuzzHandleCall;
  e.isPanelAppLaunched = FuzzPanelLaunched;
  e.quitPanelApp = FuzzHandleCall;
  e.getEventInfo = FuzzEventInfo;
  e.getEventBusInfo = FuzzBusInfo;
  e.getEventChannelInfo = FuzzChannelInfo;
  e.getControllerInfo = FuzzControllerInfo;
  e.setAudioInfo = FuzzAudioInfo;
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // This must come before the host is made, since its calls into the engine may already draw
  // answers, and the position left by the last input would otherwise carry over.
  answers = ReWireFuzzAnswers{data, size, 0};
  constexpr std::int32_t kFrames = 32;
  ReWireHost host(std::make_unique<ReWireEngine>(FuzzEngine()), false);
  host.SetAudioInfo(44100, kFrames);
  std::vector<float> samples(std::size_t(kReWireMaxChannels) * kFrames);
  for (std::int32_t d = 0; d < host.DeviceCount(); ++d) {
    std::wstring name;
    std::int32_t channels = 0;
    host.GetDeviceInfo(d, name, channels);
    for (std::int32_t c = 0; c < channels; ++c) {
      bool pair = false;
      host.GetChannelName(d, c, name, pair);
    }
    // A device that fails to open gets no buffers here, yet the cycles below still drive it.
    if (!host.OpenDevice(d)) continue;
    host.UpdateEventInfo(d);
    host.GetControllerName(d, answers.Byte(), answers.Byte(), answers.Byte());
    ReWireDeviceRecord& record = *host.Record(d);
    // Each channel has 32 floats of its own, so channel 3 starts at float 96. This needs the host
    // to have cut the engine's claimed count to kReWireMaxChannels, the number of channels the
    // vector holds.
    for (std::int32_t c = 0; c < channels; ++c) record.channelBuffers[std::size_t(c)] = &samples[std::size_t(c) * kFrames];
  }
  for (int cycle = 0; cycle < 4; ++cycle) {
    host.BeginCycle(nullptr);
    for (std::int32_t d = 0; d < host.DeviceCount(); ++d) {
      ReWireDeviceRecord& record = *host.Record(d);
      const std::int32_t wanted = answers.Byte();
      for (std::int32_t c = 0; c < std::min(wanted, record.ChannelCount()); ++c)
        SetBit(record.driveInput.requestedChannels, std::uint32_t(c));
      // The wanted number goes in uncut while the request bits stop at the channel count. With 200
      // wanted and 8 channels, bits 0 to 7 are set and the highest channel says 200.
      record.highestRequestedChannel = wanted;
      host.DriveAudio(d, kFrames);
      ReWireMidiCell cell;
      // Empties the returned events after each drive, so that the next one does not start with old
      // cells.
      while (record.midiOut.Pop(cell)) {
      }
      TransportRequest requests;
      host.CycleRequests(d, requests);
    }
    // The cycle is finished once, after every device was driven, and the tick follows it.
    host.FinishCycle(kFrames);
    host.OnTick();
  }
  std::wstring text;
  host.GetErrorText(text);
  return 0;
}
