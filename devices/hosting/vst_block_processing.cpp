// The audio side of a VST plug-in instance: configuration, pins changes,
// one block of processing and the queues the engine pops.
#include <algorithm>
#include <cstring>

#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_engine.h"
#include "devices/hosting/vst_module.h"
#include "devices/hosting/vst_plugin_instance.h"
#include "engine/kernels/kernel_tables.h"

void VstPluginInstance::RebuildBuffers(const AEffect& effect) {
  inputCount_ = effect.numInputs;
  outputCount_ = effect.numOutputs;
  AllocateBuffers();
  if (port_ != nullptr) port_->SetFormat(format_, DevicePort::LayoutFor(inputCount_, outputCount_));
}

void VstPluginInstance::Configure(HostedEngine* engine, std::int32_t format, ChannelLayout input,
                                  ChannelLayout output) {
  if (module_ == nullptr) return;
  module_->SetEngine(engine);
  if (IsFailed() || engine == nullptr || module_->Effect() == nullptr) return;
  const std::int32_t wantedFormat = canProcessDouble_ && format == kFloat64 ? kFloat64 : kFloat32;
  const bool layoutsChanged = (input != 0 || output != 0) &&
                              (input != module_->InputLayout() || output != module_->OutputLayout());
  const std::int32_t rate = engine->SampleRate();
  const std::int32_t block = engine->BlockSize();
  if (rate == sampleRate_ && block == blockSize_ && wantedFormat == format_ && !layoutsChanged) return;

  HostedDeviceLock hold(*this);
  bool refused = false;
  Guarded([&](VstModule& module, AEffect& effect) {
    sampleRate_ = rate;
    const bool wasResumed = module.IsResumed();
    const bool wasProcessing = module.IsProcessing();
    module.SetProcessing(false);
    module.SetResumed(false);
    if (static_cast<double>(rate) != module.SampleRate()) module.SetSampleRate(rate);
    if (block != module.BlockSize()) module.SetBlockSize(block);
    if (wantedFormat != module.Precision()) module.SetPrecision(wantedFormat);
    if (layoutsChanged) module.SetSpeakerArrangement(input, output);
    if (!module.PinsSupported()) {
      refused = true;
      return;
    }
    if (block != blockSize_ || wantedFormat != format_ || effect.numInputs != inputCount_ ||
        effect.numOutputs != outputCount_) {
      std::lock_guard<std::recursive_mutex> buffers(bufferLock_);
      blockSize_ = block;
      format_ = wantedFormat;
      RebuildBuffers(effect);
    }
    ZeroOutputs();
    module.SetResumed(wasResumed);
    module.SetProcessing(wasProcessing);
  });
  if (refused) MarkFailed();
}

bool VstPluginInstance::SetChannelLayouts(ChannelLayout input, ChannelLayout output) {
  if (module_ == nullptr || module_->IsResumed()) return false;
  return Guarded(false, [&](VstModule& module, AEffect&) {
    if (module.SetSpeakerArrangement(input, output)) return true;
    if (input != kLayoutMono) return false;
    return (output == kLayoutMono && accepts1In1Out_) || (output == kLayoutStereo && accepts1In2Out_);
  });
}

void VstPluginInstance::SetTimeOffset() {
  if (module_ != nullptr) module_->SetTimeOffset(timeOffset.load(std::memory_order_acquire));
}

void VstPluginInstance::OnPinsChanged() {
  HostedDeviceLock hold(*this);
  // Pins or a latency the program cannot take fail the instance.
  bool refused = false;
  Guarded([&](VstModule& module, AEffect& effect) {
    const bool wasResumed = module.IsResumed();
    const bool wasProcessing = module.IsProcessing();
    module.SetProcessing(false);
    module.SetResumed(false);
    if (!module.PinsSupported()) {
      refused = true;
      return;
    }
    if (effect.numInputs != inputCount_ || effect.numOutputs != outputCount_) {
      std::lock_guard<std::recursive_mutex> buffers(bufferLock_);
      RebuildBuffers(effect);
    }
    ZeroOutputs();
    module.SetResumed(wasResumed);
    const std::int32_t latency = module.Latency();
    if (!module.TakeLatency()) {
      refused = true;
      return;
    }
    if (module.Latency() != latency) module.LatencyChanged.Emit();
    module.ClearPinsChanged();
    module.SetProcessing(wasProcessing);
  });
  if (refused) MarkFailed();
}

void VstPluginInstance::Process(const AudioBlock& input) {
  if (IsFailed() || !instanceLock_.try_lock()) {
    ZeroOutputs();
    return;
  }
  std::lock_guard<std::recursive_mutex> hold(instanceLock_, std::adopt_lock);
  AEffect* effect = module_ != nullptr ? module_->Effect() : nullptr;
  if (effect == nullptr) {
    ZeroOutputs();
    return;
  }
  const VstModule::ProcessCallScope processCall(*module_);
  // The buffers hold one configured block; a longer block is cut to it.
  const std::int32_t frames = std::clamp(input.frames, 0, blockSize_);
  void** inputs = inputPointers_;
  if (inputCount_ > 0) {
    if (input.silent) {
      // The program's own plug-ins know a null input array as silence.
      if (ownPlugin_)
        inputs = nullptr;
      else
        std::memset(inputSamples_, 0, std::size_t(inputCount_) * channelStride_);
    } else if (input.channels == inputCount_ && input.channelStride == channelStride_ && input.format == format_) {
      for (std::int32_t c = 0; c < inputCount_; ++c) directInputPointers_[c] = input.Channel(c);
      inputs = directInputPointers_;
    } else {
      const std::int32_t converted = std::min(input.channels, inputCount_);
      const SampleKernel kernel =
          SampleKernels().PlainKernels[KernelIndex(kKernelModeReplace, input.format, format_)];
      std::int32_t zeroFrom = 0;
      if (kernel != nullptr && converted > 0 && input.data != nullptr) {
        KernelArgs args;
        args.frames = frames;
        args.channels = converted;
        args.source = input.data;
        args.destination = inputSamples_;
        args.sourceFormat = input.format;
        args.destinationFormat = format_;
        args.sourceStride = input.channelStride;
        args.destinationStride = channelStride_;
        kernel(args);
        zeroFrom = converted;
      }
      for (std::int32_t c = zeroFrom; c < inputCount_; ++c)
        std::memset(inputSamples_ + std::size_t(c) * channelStride_, 0, channelStride_);
    }
  }
  // The module guards every call: a plug-in that faults or throws here
  // leaves it faulted, and the instance silent from this block on.
  VstModule& module = *module_;
  if (events_.numEvents > 0) module.Dispatch(effProcessEvents, 0, 0, events_.AsVstEvents());
  if (format_ == kFloat64) {
    module.ProcessDouble(reinterpret_cast<double**>(inputs), reinterpret_cast<double**>(outputPointers_), frames);
  } else if (canReplace_) {
    module.ProcessReplacing(reinterpret_cast<float**>(inputs), reinterpret_cast<float**>(outputPointers_), frames);
  } else {
    ZeroOutputs();
    module.ProcessAccumulating(reinterpret_cast<float**>(inputs), reinterpret_cast<float**>(outputPointers_), frames);
  }
  if (module.HasFaulted()) {
    MarkFailed();
    ZeroOutputs();
  }
}

void VstPluginInstance::ApplyQueuedParameter(std::int32_t index, float value) noexcept {
  // The engine posts the project's parameter index as it stands.
  if (!IsParameter(index)) return;
  Guarded([&](VstModule& module, AEffect&) {
    module.SetParameter(index, value);
    module.BumpChangeCounter();
  });
}

bool VstPluginInstance::PopParameterChange(ParameterChange& change) {
  return module_ != nullptr && module_->ParameterChanges().Pop(change);
}

bool VstPluginInstance::PopOutputEvent(OutputEvent& event) {
  return module_ != nullptr && module_->OutputEvents().Pop(event);
}
