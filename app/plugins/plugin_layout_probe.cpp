#include "app/plugins/plugin_layout_probe.h"

#include <algorithm>

#include "devices/hosting/hosted_device.h"

namespace {

using Io = PluginIoConfiguration;

// The pins of one side: stereo pairs where a pin is stereo and has a
// partner, else mono pins.
template <class IsMono>
std::int32_t CollectPluginPins(std::int32_t count, IsMono isMono, std::array<PluginPin, 256>& pins) {
  std::int32_t made = 0;
  for (std::int32_t k = 0; k < count && made < std::int32_t(pins.size());) {
    const bool stereo = !isMono(k) && k + 1 < count;
    pins[std::size_t(made++)] = PluginPin{k, stereo};
    k += stereo ? 2 : 1;
  }
  return made;
}

ChannelLayout PinModeLayout(std::int32_t channels) {
  return channels == 0 ? Io::kNone : channels == 1 ? Io::kMono : Io::kStereo;
}

}  // namespace

bool PluginLayoutProbe::NaturalFit(const PluginIoConfiguration& e) const {
  if (ins == 0 && outs == 1) return e.input == Io::kNone && e.output == Io::kMono;
  if (ins == 0 && outs == 2) return e.input == Io::kNone && e.output == Io::kStereo;
  if (ins == 1 && outs == 1) return e.input == Io::kMono && e.output == Io::kMono;
  if (ins == 1 && outs == 2 && !outMono) return e.input == Io::kMono && e.output == Io::kStereo;
  if (ins == 2 && outs == 1 && !inMono) return e.input == Io::kStereo && e.output == Io::kMono;
  if (ins == 2 && outs == 2 && !inMono && !outMono) return e.input == Io::kStereo && e.output == Io::kStereo;
  return false;
}

bool PluginLayoutProbe::SideChainFit(const PluginIoConfiguration& e) const {
  if (!sideChain) return false;
  if (outs == 1) return e.input == Io::kMono && e.output == Io::kMono;
  if (outs == 2) return e.input == Io::kStereo && e.output == Io::kStereo;
  return false;
}

bool PluginLayoutProbe::Testable(const PluginIoConfiguration& e, bool ownPlugin) const {
  const bool fits = ownPlugin || (e.InputChannels() <= ins && e.OutputChannels() <= outs);
  if (!fits || (e.InputChannels() == 0 && ins != 0)) return false;
  if (surroundEffect) return e.InputChannels() > 2 || e.OutputChannels() > 2;
  return e.InputChannels() <= e.OutputChannels();
}

void PluginLayoutProbe::PreparePins(HostedDevice& instance) {
  inputPinCount = CollectPluginPins(ins, [&](std::int32_t k) { return instance.IsInputMono(k); }, inputPins);
  outputPinCount = CollectPluginPins(outs, [&](std::int32_t k) { return instance.IsOutputMono(k); }, outputPins);
}

bool PluginLayoutProbe::Run(HostedDevice& instance, bool stereoVariants, bool surroundVariants) {
  ins = std::max(0, instance.InputCount());
  outs = std::max(0, instance.OutputCount());
  instrument = instance.WantsMidi();
  surroundEffect = instance.IsSurround();
  surround = surroundVariants && !(instrument && !surroundEffect && outs > 8);
  if ((!stereoVariants && !surround) || (ins == 0 && outs == 0) || (!surround && surroundEffect)) return false;

  inMono = ins > 0 && instance.IsInputMono(0);
  outMono = outs > 0 && instance.IsOutputMono(0);
  sideChain = !instrument && !surroundEffect && stereoVariants &&
              (((ins == 3 || ins == 4) && !instance.IsInputMono(0) && outs == 2 && !instance.IsOutputMono(0)) ||
               (ins == 2 && inMono && outs == 1));
  const bool pinsWanted = stereoVariants && !sideChain && !surroundEffect &&
                          (ins > 2 || (ins == 2 && inMono) || outs > 2 || (outs == 2 && outMono));
  if (pinsWanted) PreparePins(instance);

  instance.SetResumed(false);
  std::int32_t accepted = 0, refused = 0, acceptedSurround = 0;
  std::size_t native = Io::kCount;
  const auto& table = Io::Table();
  for (std::size_t e = 0; e < table.size(); ++e) {
    const Io& entry = table[e];
    if ((entry.surround && !surround) || (!stereoVariants && !entry.surround)) continue;
    if (entry.InputChannels() == ins && entry.OutputChannels() == outs) native = e;
    if (NaturalFit(entry) || SideChainFit(entry)) {
      used[e] = true;
    } else if (Testable(entry, instance.IsOwnPlugin())) {
      used[e] = instance.SetChannelLayouts(entry.input, entry.output);
      if (!used[e]) {
        ++refused;
      } else {
        ++accepted;
        if (entry.surround) ++acceptedSurround;
      }
    }
  }
  if (surround && native == Io::kCount && (ins > 2 || outs > 2)) {
    nativeMapping = instance.SetChannelLayouts(ChannelLayout(ins) << 24, ChannelLayout(outs) << 24);
    if (nativeMapping) {
      ++accepted;
      ++acceptedSurround;
    } else {
      ++refused;
    }
  }
  if (accepted > 0 && refused == 0 && !instrument) {
    for (std::size_t e = 0; e < table.size(); ++e)
      if (used[e] && table[e].input != table[e].output &&
          !(table[e].InputChannels() == ins && table[e].OutputChannels() == outs))
        used[e] = false;
  }
  if (surround && accepted == 0 && refused > 0 && outs > 4 && native != Io::kCount) used[native] = true;
  if (pinsWanted && acceptedSurround == 0) {
    pinMode = true;
    const std::size_t entry = Io::Find(PinModeLayout(std::min(ins, 2)), PinModeLayout(std::min(outs, 2)));
    if (entry != Io::kCount) used[entry] = true;
  } else {
    inputPinCount = outputPinCount = 0;
  }
  return true;
}
