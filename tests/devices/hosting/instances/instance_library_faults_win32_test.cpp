// Plug-ins that fault while the library loads them or later: the library
// goes on, and each fault is told once (InstanceFailed, which the
// application turns into its message).
#include "devices/hosting/instances/instance_library.h"

#include <gtest/gtest.h>

#include "devices/hosting/hosted_device.h"
#include "tests/devices/hosting/vst/hosting_fixture.h"

namespace {

InstanceRequest RequestFor(const char* path) {
  InstanceRequest request;
  request.path = WidePath(path);
  return request;
}

TEST(InstanceLibraryFaults, EveryFaultIsToldOnce) {
  VstHost host{"Tester", "Tarvik"};
  InstanceLibrary library;
  int told = 0;
  SignalCallback counter(&told, [](void* count) { ++*static_cast<int*>(count); });
  counter.SetPriority(Signal::kImmediate);
  counter.ConnectTo(library.InstanceFailed);

  EXPECT_EQ(library.CreateUnshared(RequestFor(FAULTS_IN_ENTRY_DLL)), nullptr);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(library.AcquireShared(RequestFor(FAULTS_IN_OPEN_DLL)), nullptr);
  EXPECT_EQ(told, 2);
  EXPECT_TRUE(library.Instances().empty());

  HostedDevice* faulty = library.AcquireShared(RequestFor(FAULTS_IN_SECOND_BLOCK_DLL));
  HostedDevice* healthy = library.AcquireShared(RequestFor(GAIN_DLL));
  ASSERT_TRUE(faulty && healthy);
  FakeEngine engine;
  faulty->Configure(&engine, kFloat32, 0, 0);
  TestBlock block(2, engine.block);
  for (int i = 0; i < 5; ++i) ProcessBlock(*faulty, block.block);
  faulty->SetParameter(0, 0.1f);
  library.IdleAll();
  EXPECT_TRUE(faulty->IsFailed());
  EXPECT_EQ(told, 3);

  std::wstring text;
  std::int32_t count = 0;
  library.ListFailedInstances(text, count);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(library.Release(faulty));
  EXPECT_TRUE(library.Release(healthy));
  EXPECT_EQ(told, 3);
}

}  // namespace
