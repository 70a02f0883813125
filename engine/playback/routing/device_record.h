#pragma once
// The render core's record of one hosted device of a record-armed track:
// which track owns the device's output by default, and per MIDI bus which
// track each of the 16 MIDI channels of the device's output belongs to.
// Rebuilt from scratch on every graph build.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/lists/intrusive_list.h"
#include "core/refs/object_ref.h"

class HostedDevice;

struct DeviceRecordTag;

struct DeviceChannelTable {
  std::uint8_t bus = 0;  // ReWire devices have several MIDI buses, plug-ins use 0
  ObjectRef tracks[16];
};

struct DeviceRecord : ListNode<DeviceRecordTag> {
  explicit DeviceRecord(HostedDevice* device) noexcept : device(device) {}
  ~DeviceRecord() { IntrusiveList<DeviceRecord, DeviceRecordTag>::Unlink(this); }
  DeviceRecord(const DeviceRecord&) = delete;
  DeviceRecord& operator=(const DeviceRecord&) = delete;

  // The table of a MIDI bus, appended with 16 empty references when missing.
  DeviceChannelTable& ChannelTableFor(std::uint8_t bus);

  HostedDevice* device;
  ObjectRef track;
  std::uint8_t flags = 0;
  std::vector<std::unique_ptr<DeviceChannelTable>> channelTables;
};
