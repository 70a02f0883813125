#include <gtest/gtest.h>

#include <cstdint>

#include "devices/hosting/hosted_device.h"

namespace {

class BufferDevice : public HostedDevice {
 public:
  BufferDevice(std::int32_t inputs, std::int32_t outputs, std::int32_t frames, std::int32_t format)
      : HostedDevice(kHostedVstPlugin) {
    inputCount_ = inputs;
    outputCount_ = outputs;
    blockSize_ = frames;
    format_ = format;
    AllocateBuffers();
  }
  void Process(const AudioBlock&) override {}
};

TEST(HostedDeviceBuffers, OneAlignedBlockHoldsSamplesThenPointerArrays) {
  BufferDevice device(2, 2, 256, kFloat32);
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(device.BufferBlock());
  ASSERT_NE(base, 0u);
  EXPECT_EQ(base % 64, 0u);
  EXPECT_EQ(device.ChannelStride(), 1024u);
  EXPECT_EQ(device.InputSamples(), device.BufferBlock());
  EXPECT_EQ(device.OutputSamples(), device.BufferBlock() + 2048);
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(device.InputPointers()), device.BufferBlock() + 4096);
  EXPECT_EQ(device.OutputPointers(), device.InputPointers() + 2);
  EXPECT_EQ(device.DirectInputPointers(), device.InputPointers() + 4);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(device.InputPointers()[i], device.InputSamples() + i * 1024);
    EXPECT_EQ(device.OutputPointers()[i], device.OutputSamples() + i * 1024);
  }
  const auto* outputs = reinterpret_cast<const float*>(device.OutputSamples());
  for (int i = 0; i < 512; ++i) ASSERT_EQ(outputs[i], 0.0f);
}

TEST(HostedDeviceBuffers, InputsRegionIsPaddedTo16Bytes) {
  BufferDevice device(1, 1, 3, kFloat32);  // 12-byte channels
  EXPECT_EQ(device.OutputSamples(), device.BufferBlock() + 16);
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(device.InputPointers()), device.BufferBlock() + 32);
}

TEST(HostedDeviceBuffers, ADeviceWithoutPinsHasNoBlock) {
  BufferDevice device(0, 0, 512, kFloat64);
  EXPECT_EQ(device.BufferBlock(), nullptr);
  EXPECT_EQ(device.InputPointers(), nullptr);
  EXPECT_EQ(device.OutputPointers(), nullptr);
  device.ZeroOutputs();
}

}  // namespace
