#include "engine/playback/routing/device_record.h"

DeviceChannelTable& DeviceRecord::ChannelTableFor(std::uint8_t bus) {
  for (const std::unique_ptr<DeviceChannelTable>& table : channelTables)
    if (table->bus == bus) return *table;
  channelTables.push_back(std::make_unique<DeviceChannelTable>());
  channelTables.back()->bus = bus;
  return *channelTables.back();
}
