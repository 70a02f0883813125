#include "devices/hosting/vst_device_port.h"

#include "devices/hosting/ports/midi_event_pool.h"
#include "devices/hosting/vst_module.h"
#include "devices/hosting/vst_plugin_instance.h"

VstDevicePort::VstDevicePort(VstPluginInstance& device, std::int32_t format, ChannelLayout layout)
    : DevicePort(device, format, layout), target_(device, SharedMidiEventPool()) {}

void VstDevicePort::BeginCycle(const CycleStart& cycle) noexcept {
  if (!BeginPortCycle(cycle)) return;
  if (TakeFirstUse()) input_.ForgetCycle();
  target_.Pool().BeginCycle(cycle.cycleCounter);
  input_.PrepareCycle(PortBlock{cycle.cycleCounter, cycle.position, cycle.frames, cycle.transport}, Queue()->Events(),
                      target_);
}

bool VstDevicePort::Target::WantsMidi() const noexcept { return device_.WantsMidi(); }

bool VstDevicePort::Target::IsFailed() const noexcept { return device_.IsFailed(); }

DeviceResetRequests VstDevicePort::Target::TakeResetRequests() noexcept {
  DeviceResetRequests requests;
  requests.notesOff = device_.notesOffRequest.exchange(false, std::memory_order_acq_rel);
  requests.controllersReset = device_.controllersResetRequest.exchange(false, std::memory_order_acq_rel);
  requests.soundOff = device_.soundOffRequest.exchange(false, std::memory_order_acq_rel);
  return requests;
}

std::uint32_t VstDevicePort::Target::TransportSequenceSeen() const noexcept { return device_.transportSequenceSeen; }

void VstDevicePort::Target::SetTransportSequenceSeen(std::uint32_t sequence) noexcept {
  device_.transportSequenceSeen = sequence;
}

void VstDevicePort::Target::ClearEvents() noexcept { device_.Events().numEvents = 0; }

std::int32_t VstDevicePort::Target::SharedEventsUsed() const noexcept { return pool_.Used(); }

bool VstDevicePort::Target::AppendMidiEvent(std::int32_t deltaFrames, const MidiMessageBytes& bytes) noexcept {
  HostedEventList& events = device_.Events();
  if (events.numEvents >= HostedEventList::kCapacity) return false;
  VstMidiEvent* event = pool_.Take(deltaFrames, bytes.status, bytes.data1, bytes.data2);
  if (event == nullptr) return false;
  events.events[events.numEvents++] = reinterpret_cast<VstEvent*>(event);
  return true;
}

bool VstDevicePort::Target::IsParameterInEdit(std::int32_t index) const noexcept {
  const VstModule* module = device_.Module();
  return module != nullptr && module->IsParameterInEdit(index);
}

void VstDevicePort::Target::SetQueuedParameter(std::int32_t index, float value) noexcept {
  device_.ApplyQueuedParameter(index, value);
}
