/*
 * Streams engine audio blocks through one ASIO driver. SelectChannels loads the driver and lists
 * the wanted channels, Open settles clock and rate and creates the buffers, and Start sets the
 * driver running; Close and the destructor take this down in reverse. While streaming, ReadInput
 * and WriteOutput convert between the engine's blocks and the buffer half that bufferIndex_ names,
 * and do nothing when it is neither 0 nor 1. The selected inputs come first in the channel list
 * and the outputs after them, and buffers_, channels_ and layouts_ share that index.
 */
#include "devices/audio/asio/asio_device.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/text/utf8.h"
#include "devices/audio/asio/asio_driver_list.h"
#include "devices/audio/asio/asio_host.h"
#include "devices/audio/asio/asio_sample_types.h"
#include "devices/audio/audio_status_report.h"
#include "engine/kernels/kernel_tables.h"
#include "engine/streams/audio_block.h"

namespace {

// Stores a driver's error code in a report counter; success leaves it.
void Keep(std::atomic<std::int32_t>& counter, AsioError code) noexcept {
  // A later error replaces an earlier one, so the counter holds the most recent failure.
  if (code != kAsioOk) counter.exchange(code);
}

// A code built from a driver's values, held within the report's range.
std::int32_t HeldInInt32(std::int64_t code) noexcept {
  return std::int32_t(std::clamp<std::int64_t>(code, INT32_MIN, INT32_MAX));
}

// Converts one channel of `frames` samples with the engine's kernel.
void ConvertChannel(const void* source, std::int32_t sourceFormat, void* destination, std::int32_t destinationFormat,
                    std::int32_t frames) noexcept {
  const SampleKernel kernel = SampleKernels().FileConvertKernels[FormatPairIndex(sourceFormat, destinationFormat)];
  // A pair of formats without a kernel leaves the destination as it was.
  if (kernel == nullptr) return;
  KernelArgs job;
  job.frames = frames;
  // ASIO buffers hold one channel each rather than interleaved frames.
  job.channels = 1;
  job.source = source;
  job.sourceFormat = sourceFormat;
  job.destination = destination;
  job.destinationFormat = destinationFormat;
  kernel(job);
}

// The report's sample type of one direction: the first active channel's
// type, plus 1000 for each later active channel of another type.
std::int32_t CombinedSampleType(const AsioChannelInfo* channels, std::int32_t count) {
  // Types 18, 18 and 19 give 1018, and 18, 19 and 20 give 2018; with no active channel the result
  // stays -1.
  std::int32_t combined = -1;
  std::int32_t first = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    if (channels[i].isActive == 0) continue;
    if (combined == -1) {
      combined = first = channels[i].sampleType;
    } else if (channels[i].sampleType != first) {
      combined += 1000;
    }
  }
  return combined;
}

}  // namespace

// No driver is loaded yet: calls_ starts with a null driver, so calls made before SelectChannels
// answer kAsioNotPresent. The entry must be a valid index into the list.
AsioDevice::AsioDevice(AsioDriverList& list, std::int32_t entry, void* systemReference, AudioStatusReport* report)
    : AudioDevice(list.Entry(entry).name, list.Entry(entry).name),
      list_(list),
      entry_(entry),
      report_(report),
      calls_(nullptr, list.Trace()) {
  kind = AudioDeviceKind::Asio;
  info_.asioVersion = 2;
  info_.systemReference = systemReference;
  callbacks_.bufferSwitch = &AsioDevice::OnBufferSwitch;
  callbacks_.sampleRateDidChange = &AsioDevice::OnSampleRateDidChange;
  callbacks_.asioMessage = &AsioDevice::OnAsioMessage;
  callbacks_.bufferSwitchTimeInfo = &AsioDevice::OnBufferSwitchTimeInfo;
}

// Works once per device. After the driver has loaded, a later failure leaves driverLoaded_ set, so
// another call returns false and the destructor does the unloading; only a failed load can be
// tried again.
bool AsioDevice::SelectChannels(const ChannelMask& inputs, const ChannelMask& outputs) {
  if (driverLoaded_) return false;
  const std::string name = ToUtf8(displayName);
  driver_ = list_.Host().Load(name);
  list_.Trace().Line("loadDriver('{}') -> {}", {name, driver_ != nullptr ? 1 : 0});
  if (driver_ == nullptr) return false;
  driverLoaded_ = true;
  calls_ = AsioCalls(driver_, list_.Trace());
  if (calls_.Init(info_) != kAsioOk) return false;
  list_.ReadDriverDetails(entry_, calls_);
  std::int32_t in = 0, out = 0;
  if (calls_.GetChannels(in, out) != kAsioOk) return false;
  availableInputs = std::max(in, 0);
  availableOutputs = std::max(out, 0);
  inputMask = inputs;
  outputMask = outputs;
  // A driver without a usable buffer size cannot stream.
  if (calls_.GetBufferSize(sizes_) != kAsioOk || sizes_.preferred <= 0 || sizes_.preferred > kMaxAsioBufferFrames)
    return false;
  bufferFrames = sizes_.preferred;
  outputReady_ = calls_.OutputReady(true) == kAsioOk;
  leadFrames = 3 * bufferFrames;
  // ASIO callbacks carry no user pointer, so the device is published in a shared slot. This
  // happens before the channel checks, so the slot can hold a device whose selection failed, until
  // its destructor clears it.
  ActiveDeviceSlot().store(this, std::memory_order_release);
  if ((availableInputs == 0 && availableOutputs == 0) || availableInputs > kMaxDeviceChannels ||
      availableOutputs > kMaxDeviceChannels)
    return false;
  std::int32_t count = 0;
  // Inputs must go first, because the output count is the total less inputBuffers_. With inputs 0
  // and 2 and outputs 0 and 1 selected, entries 0 and 1 are inputs and entries 2 and 3 outputs.
  for (const bool input : {true, false}) {
    const std::int32_t available = input ? availableInputs : availableOutputs;
    const ChannelMask& mask = input ? inputMask : outputMask;
    std::int32_t used = 0;
    for (std::int32_t c = 0; c < available; ++c) {
      if (!mask.Test(c)) continue;
      buffers_[count] = AsioBufferInfo{input ? 1 : 0, c, {nullptr, nullptr}};
      ++count;
      // This is the highest selected channel plus one, not a count: channels 0 and 2 give 3.
      used = c + 1;
    }
    (input ? usedInputs : usedOutputs) = used;
    (input ? inputBuffers_ : outputBuffers_) = input ? count : count - inputBuffers_;
  }
  return true;
}

// Only remembers the wish, whatever the index; the driver hears of it in SettleClockAndRate when
// the device is opened.
bool AsioDevice::SetClockSource(std::int32_t index) {
  clockSource = index;
  return true;
}

// Returns whether opening may go on. With several clock sources it first tries to switch to the
// wanted one. If the source then in use is not the first in the list, the rate is left to that
// clock; otherwise the driver must accept the engine's rate.
bool AsioDevice::SettleClockAndRate() {
  AudioStatusCounters* counters = report_ != nullptr ? &report_->counters : nullptr;
  const auto keep = [&](std::atomic<std::int32_t> AudioStatusCounters::*counter, AsioError code) {
    if (counters != nullptr) Keep(counters->*counter, code);
  };
  AsioClockSource sources[kMaxAsioClockSources];
  std::int32_t count = 0;
  std::int32_t current = 0;
  if (calls_.GetClockSources(sources, count) == kAsioOk && count > 1) {
    for (std::int32_t i = 0; i < count; ++i)
      if (sources[i].isCurrentSource != 0) {
        current = i;
        break;
      }
    // An index outside the list, or one already current, leaves the driver's own choice in place.
    if (clockSource != current && clockSource >= 0 && clockSource < count) {
      const AsioError selected = calls_.SetClockSource(clockSource);
      keep(&AudioStatusCounters::asioSetClockSourceError, selected);
      if (selected == kAsioOk && calls_.GetClockSources(sources, count) == kAsioOk) {
        // What the driver runs on now, as a code in the report when it is
        // not what was asked for.
        std::int32_t outcome = count + 2000;
        // The first source that settles the matter ends the search. With source 2 wanted and
        // source 1 current the code is 1001; index 7 found at position 2 gives 3702; and when none
        // of 3 sources is marked current it stays 2003.
        for (std::int32_t position = 0; position < count; ++position) {
          if (sources[position].index != position) {
            outcome = HeldInInt32(std::int64_t(sources[position].index) * 100 + position + 3000);
            break;
          }
          if (sources[position].isCurrentSource != 0) {
            // When no current source is found, current keeps the one read before the switch, and
            // the choice below rests on that.
            current = position;
            outcome = position != clockSource ? position + 1000 : 0;
            break;
          }
        }
        keep(&AudioStatusCounters::asioSetClockSourceError, outcome);
      }
    }
    if (current > 0) {
      // An external clock sets the rate.
      const AsioError set = calls_.SetSampleRate(0.0);
      keep(&AudioStatusCounters::asioSetSampleRateError, set);
      // These refusals of rate 0 do not stop the opening; any other error does.
      return set == kAsioOk || set == kAsioInvalidParameter || set == kAsioInvalidMode || set == kAsioNoClock;
    }
  }
  const AsioError can = calls_.CanSampleRate(cycle.sampleRate, true);
  if (can != kAsioOk) {
    keep(&AudioStatusCounters::asioCanSampleRateError, can);
    return false;
  }
  const AsioError set = calls_.SetSampleRate(cycle.sampleRate);
  keep(&AudioStatusCounters::asioSetSampleRateError, set);
  // Unlike with an external clock, kAsioInvalidParameter is a failure here.
  return set == kAsioOk || set == kAsioInvalidMode || set == kAsioNoClock;
}

bool AsioDevice::Open(const AudioCycle& engineCycle) {
  if (open) return true;
  cycle = engineCycle;
  if (report_ != nullptr) {
    // Both types are reset first, so that a failed opening does not leave those of an earlier one
    // in the report.
    report_->asioInputSampleType.exchange(-1);
    report_->asioOutputSampleType.exchange(-1);
  }
  if (!SettleClockAndRate()) return false;
  double rate = 0.0;
  const AsioError read = calls_.GetSampleRate(rate);
  if (read != kAsioOk) {
    if (report_ != nullptr) Keep(report_->counters.asioGetSampleRateError, read);
    rate = 0.0;
  }
  if (!CreateBuffers()) return false;
  if (report_ != nullptr) {
    report_->asioInputSampleType.exchange(CombinedSampleType(channels_, inputBuffers_));
    report_->asioOutputSampleType.exchange(CombinedSampleType(channels_ + inputBuffers_, outputBuffers_));
  }
  open = true;
  position = 0;
  // The driver's own rate wins, as an external clock may run at another one: if 44100 was asked
  // for and 48000 is read, the device runs at 48000. A failed read falls back to 44100.
  sampleRate = rate > 0.0 ? rate : engineCycle.sampleRate;
  return true;
}

bool AsioDevice::CreateBuffers() {
  if (buffersCreated_) return false;
  // Set before the driver is asked, so that Close disposes of the buffers even when a step below
  // fails. Until then a second attempt is refused.
  buffersCreated_ = true;
  const std::int32_t count = inputBuffers_ + outputBuffers_;
  if (calls_.CreateBuffers(buffers_, count, bufferFrames, &callbacks_) != kAsioOk) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    channels_[i] = AsioChannelInfo{};
    channels_[i].channel = buffers_[i].channelNumber;
    channels_[i].isInput = buffers_[i].isInput;
    if (calls_.GetChannelInfo(channels_[i], AsioChannelQuery::Buffer) != kAsioOk) return false;
    // A null layout marks a sample type that cannot be converted; ReadInput and WriteOutput skip
    // such a channel.
    layouts_[i] = AsioSampleLayoutOf(channels_[i].sampleType);
  }
  if (inputBuffers_ > 0) {
    // The first channel stands for its whole direction here, while the conversions go by each
    // channel's own layout.
    inputFormat = AsioSampleFormatOf(channels_[0].sampleType);
    inputBits = AsioSampleBitsOf(channels_[0].sampleType);
  }
  if (outputBuffers_ > 0) {
    outputFormat = AsioSampleFormatOf(channels_[inputBuffers_].sampleType);
    outputBits = AsioSampleBitsOf(channels_[inputBuffers_].sampleType);
  }
  // Asked only now, because a driver's latencies can depend on the buffers just created.
  UpdateLatencies();
  return true;
}

void AsioDevice::UpdateLatencies() {
  std::int32_t in = 0, out = 0;
  calls_.GetLatencies(in, out);
  // A latency is never below one buffer: 100 reported with 256-frame buffers becomes 256, and so
  // does the 0 left by a failed call.
  inputLatency = std::max(in, bufferFrames);
  outputLatency = std::max(out, bufferFrames);
  if (report_ != nullptr) {
    report_->inputLatency.exchange(inputLatency);
    report_->outputLatency.exchange(outputLatency);
  }
}

bool AsioDevice::Start() {
  if (!open) return false;
  const AsioError started = calls_.Start();
  if (started != kAsioOk) {
    // With open cleared, Close skips the driver's Stop but still disposes of the buffers.
    open = false;
    if (report_ != nullptr) Keep(report_->counters.asioStartError, started);
  }
  return open;
}

void AsioDevice::Close() {
  if (open) {
    // The driver must stop before its buffers go, as it may be using them until then. Each step
    // has its own flag, so closing twice does no harm.
    calls_.Stop();
    open = false;
  }
  if (buffersCreated_) {
    calls_.DisposeBuffers();
    buffersCreated_ = false;
    // The pointers in buffers_ are dead from here on, and -1 keeps ReadInput and WriteOutput away
    // from them.
    bufferIndex_ = -1;
  }
}

AsioDevice::~AsioDevice() {
  Close();
  AsioDevice* self = this;
  // Clears the slot only if it still holds this device, since a newer one may have taken it.
  ActiveDeviceSlot().compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
  if (driverLoaded_ && list_.Host().Unload(driver_)) list_.Trace().Line("ASIOExit() -> {}", {kAsioOk});
}

bool AsioDevice::ReadInput(const AudioBlock& block) {
  // Read once, so that the whole block uses the same half. The result is true even when nothing
  // was copied.
  const std::int32_t half = bufferIndex_;
  if (half < 0 || half > 1 || block.data == nullptr) return true;
  const std::int32_t frames = std::min(bufferFrames, block.frames);
  for (std::int32_t i = 0; i < inputBuffers_; ++i) {
    const AsioSampleLayout* layout = layouts_[i];
    void* samples = buffers_[i].buffers[half];
    // The driver's channel number is also the block's: with only input 2 selected, entry 0 fills
    // block channel 2.
    const std::int32_t channel = buffers_[i].channelNumber;
    if (channels_[i].isActive == 0 || layout == nullptr || samples == nullptr || channel >= block.channels) continue;
    // Preparation must come first, since the kernel reads the samples as the layout's
    // convertFormat.
    PrepareAsioInput(*layout, samples, bufferFrames);
    ConvertChannel(samples, layout->convertFormat, block.Channel(channel), block.format, frames);
  }
  return true;
}

void AsioDevice::WriteOutput(const AudioBlock& block) {
  const std::int32_t half = bufferIndex_;
  if (half < 0 || half > 1) return;
  const bool silent = block.silent != 0 || block.data == nullptr;
  const std::int32_t frames = std::min(bufferFrames, block.frames);
  for (std::int32_t i = inputBuffers_; i < inputBuffers_ + outputBuffers_; ++i) {
    const AsioSampleLayout* layout = layouts_[i];
    auto* samples = static_cast<std::uint8_t*>(buffers_[i].buffers[half]);
    if (channels_[i].isActive == 0 || layout == nullptr || samples == nullptr) continue;
    const std::int32_t channel = buffers_[i].channelNumber;
    if (silent || channel >= block.channels || frames <= 0) {
      // Zeros are written rather than nothing, because the driver would otherwise play what the
      // half still held.
      std::memset(samples, 0, std::size_t(layout->bytes) * std::size_t(bufferFrames));
      continue;
    }
    // With 200 frames for a 256-frame buffer of 4-byte samples, the silent tail starts at byte 800
    // and is 224 bytes long.
    ConvertChannel(block.Channel(channel), block.format, samples, layout->convertFormat, frames);
    // A short block leaves the rest of the buffer silent.
    if (frames < bufferFrames)
      std::memset(samples + std::size_t(frames) * std::size_t(layout->bytes), 0,
                  std::size_t(bufferFrames - frames) * std::size_t(layout->bytes));
    // Comes last and covers the full buffer, so the silent tail goes through the same step as the
    // samples.
    FinishAsioOutput(*layout, samples, bufferFrames);
  }
}

std::unique_ptr<AudioDevice> CreateAsioDevice(AsioDriverList& list, const std::wstring& name, void* systemReference,
                                              AudioStatusReport* report) {
  const std::int32_t entry = list.FindDriver(name);
  // Null means only that the name is not in the list; whether the driver loads shows later, in
  // SelectChannels.
  if (entry < 0) return nullptr;
  return std::make_unique<AsioDevice>(list, entry, systemReference, report);
}
