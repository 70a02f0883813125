#include "engine/devices/engine_devices.h"

#include <cwchar>

#include "devices/audio/audio_device.h"
#include "devices/midi/mme_midi_port.h"
#include "engine/devices/control_surface_ports.h"
#include "engine/devices/engine_device_failures.h"
#include "engine/devices/engine_device_sources.h"
#include "engine/devices/midi_input_port.h"
#include "engine/midi/midi_port_queue.h"

namespace {

ChannelMask ToChannelMask(const ChannelMaskBytes& bytes) {
  ChannelMask mask;
  mask.bytes = bytes;
  return mask;
}

MidiTransportFilter TransportOf(const MidiInputEntry& entry) {
  return MidiTransportFilter{entry.remoteTransport, entry.mmcDeviceId};
}

}  // namespace

EngineDevices::EngineDevices(EngineDeviceSources& sources, ControlSurfacePorts* surfaces)
    : sources_(sources), surfaces_(surfaces) {}

EngineDevices::~EngineDevices() { CloseAll(); }

MidiInputPort* EngineDevices::OpenInput(const std::wstring& name, bool ignoreDriverStamps, bool routing,
                                        EngineDeviceFailures& failures) {
  auto port = sources_.MakeMidiPort(MmeMidiPort::kInput, name);
  if (port) port->SetIgnoreDriverStamps(ignoreDriverStamps);
  if (!port || !port->Open()) {
    if (port) port->Close();
    failures.Add(EngineDeviceFailures::Kind::MidiInput, name);
    return nullptr;
  }
  auto input = std::make_unique<MidiInputPort>(std::move(port), std::int32_t(inputs_.size()));
  input->routing = routing;
  inputs_.push_back(std::move(input));
  return inputs_.back().get();
}

MidiPortQueue* EngineDevices::OpenOutput(const std::wstring& name, EngineDeviceFailures& failures) {
  auto port = sources_.MakeMidiPort(MmeMidiPort::kOutput, name);
  if (!port || !port->Open()) {
    if (port) port->Close();
    failures.Add(EngineDeviceFailures::Kind::MidiOutput, name);
    return nullptr;
  }
  outputs_.push_back(std::make_unique<MidiPortQueue>(std::move(port)));
  return outputs_.back().get();
}

void EngineDevices::Open() {
  CloseAll();
  EngineDeviceFailures failures;
  for (const auto& entry : settings.midiInputs) {
    if (MidiInputPort* input = OpenInput(entry.name, entry.ignoreDriverStamps, true, failures))
      input->SetTransport(TransportOf(entry));
  }
  for (const auto& entry : settings.midiOutputs) {
    if (MidiPortQueue* queue = OpenOutput(entry.name, failures)) {
      queue->mtc = entry.mtc;
      queue->timingClock = entry.timingClock;
      queue->trackOutput = 1;
    }
  }
  OpenSurfacePorts(failures);
  openMtcFrameRate_ = settings.mtcFrameRate;
  openInputMask_ = settings.inputChannelMask;
  openOutputMask_ = settings.outputChannelMask;
  openSampleRate_ = settings.defaultSampleRate;
  outputBufferSize_ = 0;
  OpenAudio(failures);

  if ((failures.Count() > 0) != devicesMissing_) {
    devicesMissing_ = !devicesMissing_;
    StateChanged.Emit();
  }
  if (failures.Count() > 0) sources_.ReportFailure(failures.Message());
}

void EngineDevices::OpenSurfacePorts(EngineDeviceFailures& failures) {
  if (surfaces_ == nullptr) return;
  bool connected = false;
  // The open port of that name, else a new one; it gets the surface flag.
  const auto connect = [&connected](auto& list, const std::wstring& name, auto open) {
    if (name.empty()) return;
    auto* found = static_cast<decltype(list.front().get())>(nullptr);
    for (auto& entry : list)
      if (entry->Port()->GetName() == name) {
        found = entry.get();
        break;
      }
    if (found == nullptr) found = open(name);
    if (found == nullptr) return;
    found->surface = true;
    connected = true;
  };
  for (int slot = 0; slot < ControlSurfacePorts::kSlots; ++slot) {
    connect(inputs_, surfaces_->InputName(slot),
            [&](const std::wstring& name) { return OpenInput(name, true, false, failures); });
    connect(outputs_, surfaces_->OutputName(slot), [&](const std::wstring& name) { return OpenOutput(name, failures); });
  }
  if (connected) surfaces_->PostReconnect();
}

void EngineDevices::OpenAudio(EngineDeviceFailures& failures) {
  const ChannelMask inputs = ToChannelMask(settings.inputChannelMask);
  const ChannelMask outputs = ToChannelMask(settings.outputChannelMask);
  for (const auto& name : settings.audioInterfaces) {
    auto device = sources_.MakeAudioDevice(name);
    if (!device || !device->SelectChannels(inputs, outputs)) {
      failures.Add(EngineDeviceFailures::Kind::Audio, device ? device->displayName : name);
      continue;
    }
    if (device->kind == AudioDeviceKind::Asio) device->SetClockSource(settings.asioClockSource);
    if (device->kind == AudioDeviceKind::Mme) device->SetBufferSize(settings.waveBufferSize);
    if (device->usedOutputs > 0) outputBufferSize_ = device->bufferFrames;
    audioView_.push_back(device.get());
    audio_.push_back(std::move(device));
  }
}

void EngineDevices::TellSurfacesOutputsGo() {
  if (surfaces_ == nullptr || !surfaces_->IsActive()) return;
  for (auto& queue : outputs_) {
    if (!queue->surface) continue;
    surfaces_->OutputGoes(*queue->Port());
    queue->Port()->CommitOutput();
  }
}

void EngineDevices::CloseAll() {
  TellSurfacesOutputsGo();
  inputs_.clear();
  outputs_.clear();
  audioView_.clear();
  audio_.clear();
}

bool EngineDevices::PauseMidiThread(WaitableEvent* stopEvent) {
  if (!midiThreadAttached_.load()) return true;
  midiPaused_.Reset();  // a thread that ended may have left it set
  pauseRequest_.store(true, std::memory_order_release);
  WaitableEvent* events[] = {&midiPaused_, stopEvent};
  const int fired = WaitableEvent::WaitAny(std::span(events, stopEvent ? 2 : 1));
  return fired == 0;
}

void EngineDevices::ResumeMidiThread() {
  if (!pauseRequest_.exchange(false, std::memory_order_acq_rel)) return;
  midiResume_.Set();
}

bool EngineDevices::WaitWhilePaused(WaitableEvent& stopEvent) {
  midiPaused_.Set();
  WaitableEvent* events[] = {&midiResume_, &stopEvent};
  return WaitableEvent::WaitAny(events) == 0;
}

void EngineDevices::DetachMidiThread() noexcept {
  midiThreadAttached_.store(false);
  midiPaused_.Set();
}
