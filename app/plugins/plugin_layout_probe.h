#pragma once
// What a plug-in instance takes of the configuration table: the entries
// used (natural fits, side-chain entries and accepted tests), its native
// layout, its side chain and the pin mappings it needs. The plug-in is
// suspended and its SetChannelLayouts answers the tests.

#include <array>
#include <cstdint>

#include "app/plugins/plugin_io_configuration.h"

class HostedDevice;

// A pin mapping: one mono or stereo pin at a first channel.
struct PluginPin {
  std::int32_t first = 0;
  bool stereo = false;
};

struct PluginLayoutProbe {
  std::int32_t ins = 0;
  std::int32_t outs = 0;
  bool instrument = false;
  bool surroundEffect = false;
  bool surround = false;  // surround variants are made
  bool inMono = false;
  bool outMono = false;
  bool sideChain = false;
  bool pinMode = false;
  bool nativeMapping = false;  // the layout without speakers was accepted
  std::array<bool, PluginIoConfiguration::kCount> used{};
  std::array<PluginPin, 256> inputPins{};
  std::array<PluginPin, 256> outputPins{};
  std::int32_t inputPinCount = 0;
  std::int32_t outputPinCount = 0;

  // False when the plug-in gets no mappings at all (nothing wanted, no
  // pins, or a surround effect without surround variants).
  bool Run(HostedDevice& instance, bool stereoVariants, bool surroundVariants);

 private:
  void PreparePins(HostedDevice& instance);
  bool NaturalFit(const PluginIoConfiguration& entry) const;
  bool SideChainFit(const PluginIoConfiguration& entry) const;
  bool Testable(const PluginIoConfiguration& entry, bool ownPlugin) const;
};
