/*
 * Feeds a ReWire device's next drive from the port at the start of a cycle. BeginCycle marks the
 * wanted output channels in the device's shared record, then has the block input turn queued
 * messages into calls on Target. Target writes them into the same record as drive events and keeps
 * the transport sequence and reset requests on the device. The record belongs to the host and is
 * looked up afresh for each use, so a null record is handled where it is needed.
 */
#include "devices/rewire/rewire_device_port.h"

#include <algorithm>
#include <cstring>

#include "devices/rewire/rewire_device.h"
#include "devices/rewire/rewire_host.h"

ReWireDevicePort::ReWireDevicePort(ReWireDevice& device, std::int32_t format, ChannelLayout layout)
    : DevicePort(device, format, layout), device_(device), target_(device) {}

void ReWireDevicePort::RequestChannels(const CycleStart& cycle) noexcept {
  ReWireDeviceRecord* record = device_.Host().Record(device_.DeviceIndex());
  if (record == nullptr) return;
  const std::int32_t first = std::max(cycle.firstChannel, 0);
  const std::int32_t end = std::min(first + LayoutChannels(cycle.layout), device_.OutputCount());
  // Layouts are cut at the device's output count. With firstChannel 2, a two-channel layout and 8
  // outputs, end is 4 and bits 2 and 3 are set.
  for (std::int32_t c = first; c < end; ++c) SetBit(record->driveInput.requestedChannels, std::uint32_t(c));
  std::int32_t highest = record->highestRequestedChannel.load(std::memory_order_relaxed);
  // Raises the shared maximum without lowering a larger value from another request; a failed
  // exchange reloads highest, so the loop ends once highest reaches end.
  while (end > highest && !record->highestRequestedChannel.compare_exchange_weak(highest, end)) {
  }
}

void ReWireDevicePort::BeginCycle(const CycleStart& cycle) noexcept {
  // Requested before BeginPortCycle can end the call, so the channels are marked even when the
  // port does not begin a cycle here.
  RequestChannels(cycle);
  if (!BeginPortCycle(cycle)) return;
  if (TakeFirstUse()) input_.ForgetCycle();
  if (cycle.transport != nullptr && cycle.transport->stage > 1) return;
  input_.PrepareCycle(PortBlock{cycle.cycleCounter, cycle.position, cycle.frames, cycle.transport}, Queue()->Events(),
                      target_);
}

ReWireDeviceRecord* ReWireDevicePort::Target::Record() const noexcept {
  return device_.Host().Record(device_.DeviceIndex());
}

bool ReWireDevicePort::Target::IsFailed() const noexcept { return device_.IsFailed(); }

DeviceResetRequests ReWireDevicePort::Target::TakeResetRequests() noexcept {
  // Only the notes-off request matters to a ReWire device; the others are
  // let go with it.
  DeviceResetRequests requests;
  requests.notesOff = device_.notesOffRequest.exchange(false, std::memory_order_acq_rel);
  device_.controllersResetRequest.store(false, std::memory_order_release);
  device_.soundOffRequest.store(false, std::memory_order_release);
  return requests;
}

std::uint32_t ReWireDevicePort::Target::TransportSequenceSeen() const noexcept {
  return device_.transportSequenceSeen;
}

void ReWireDevicePort::Target::SetTransportSequenceSeen(std::uint32_t sequence) noexcept {
  device_.transportSequenceSeen = sequence;
}

void ReWireDevicePort::Target::ClearEvents() noexcept {
  if (ReWireDeviceRecord* record = Record()) record->inputEventCount = 0;
}

bool ReWireDevicePort::Target::AppendMidiEvent(std::int32_t deltaFrames, const MidiMessageBytes& bytes) noexcept {
  ReWireDeviceRecord* record = Record();
  if (record == nullptr || record->inputEventCount >= kReWireInputEventCapacity) return false;
  ReWireMidiEvent event = {};
  event.type = kReWireMidiEvent;
  event.samplePosition = std::max(deltaFrames, 0);
  event.target.bus = bytes.cable;
  event.target.channel = bytes.status & 0x0F;
  event.midiType = bytes.status & 0xF0;
  event.data1 = bytes.data1;
  event.data2 = bytes.data2;
  // Status 0x93 with data2 0 splits into type 0x90 and channel 3, and leaves as type 0x80 with
  // velocity 64.
  if (event.midiType == 0x90 && bytes.data2 == 0) {
    event.midiType = 0x80;
    event.data2 = 64;
  }
  std::memcpy(&record->inputEvents[record->inputEventCount++], &event, sizeof event);
  return true;
}
