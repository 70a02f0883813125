#include "devices/rewire/rewire_controller_name.h"

#include <gtest/gtest.h>

#include "devices/hosting/instances/instance_library.h"
#include "devices/rewire/rewire_device.h"
#include "model/devices/device_map.h"
#include "tests/devices/rewire/rewire_test_engine.h"

TEST(ReWireControllerName, TheDevicesNameForTheMappingsBusAndChannel) {
  ReWireTestEngine engine;
  std::unique_ptr<ReWireHost> host = engine.OpenHost();
  InstanceLibrary library;
  HostedDevice* device = library.AcquireReWire(L"Tone A");
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(host->UpdateEventInfo(static_cast<ReWireDevice*>(device)->DeviceIndex()));
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DeviceMap map;
  map.SetReWireDevice(token, L"Tone A");
  map.StoreReWireBus(0);
  map.SetMidiOutputChannel(token, 0);
  EXPECT_EQ(ReWireControllerDisplayName(map, device, 7), L"Volume");
  EXPECT_EQ(ReWireControllerDisplayName(map, device, 5), L"");
  map.SetMidiOutputChannel(token, 1);
  EXPECT_EQ(ReWireControllerDisplayName(map, device, 7), L"");
  DeviceMap plugin;
  plugin.SetPluginFile(token, L"C:\\Plugins\\Tone.dll", 1, -1);
  EXPECT_EQ(ReWireControllerDisplayName(plugin, device, 7), L"");
  EXPECT_EQ(ReWireControllerDisplayName(map, nullptr, 7), L"");
  token.Release();
  library.Release(device);
}
