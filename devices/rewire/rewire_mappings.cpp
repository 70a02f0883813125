/*
 * Adds the audio side of ReWire devices to a project. Each device is matched by its name against
 * the folders below the ReWire folder, and one already there is left untouched, even if its
 * channels have changed since. For a new device the channels are walked in order, two at a time
 * where the host reports a pair, and each step attaches one mapping that names the device and its
 * first input channel.
 */
#include "devices/rewire/rewire_mappings.h"

#include <cwctype>

#include "devices/audio/device_set_builder.h"
#include "devices/rewire/rewire_host.h"
#include "engine/streams/channel_layout.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/project/project.h"

namespace DeviceSetBuilder {

// The shared start is cut back to the last character that is no letter or digit, so numbers and
// words stay whole: "Out10" and "Out11" share "Out1", which shrinks to nothing and gives
// "Out10+Out11".
std::wstring ReWirePairName(const std::wstring& first, const std::wstring& second) {
  std::size_t common = 0;
  while (common < first.size() && common < second.size() && first[common] == second[common]) ++common;
  while (common > 0 && std::iswalnum(static_cast<wint_t>(first[common - 1]))) --common;
  // Nothing of the second name is left to add, for instance when it is empty.
  if (common >= second.size()) return first;
  return first + L"+" + second.substr(common);
}

std::int32_t UpdateReWireMappings(Project& project, LockToken& token, ReWireHost* host, std::wstring* report) {
  if (host == nullptr || host->DeviceCount() == 0) return 0;
  DatabaseObject& devices = *project.GetDevicesFolder(token);
  DatabaseObject* reWire = project.FindReWireFolder();
  if (reWire == nullptr) reWire = &AppendFolder(token, devices, kReWireFolderName);
  std::int32_t imported = 0;
  for (std::int32_t d = 0; d < host->DeviceCount(); ++d) {
    std::wstring name;
    std::int32_t channels = 0;
    if (!host->GetDeviceInfo(d, name, channels) || FindChildFolder(*reWire, name) != nullptr) continue;
    DatabaseObject& folder = AppendFolder(token, *reWire, name);
    ++imported;
    if (report != nullptr) *report += L"\n" + name;
    for (std::int32_t c = 0; c < channels;) {
      std::wstring channelName;
      bool pair = false;
      host->GetChannelName(d, c, channelName, pair);
      // A pair needs a second channel, so a last channel that claims to start one becomes mono.
      // Three channels with a pair at 0 give a stereo mapping at 0 and a mono one at 2.
      pair = pair && c + 1 < channels;
      if (pair) {
        std::wstring next;
        bool ignored = false;
        host->GetChannelName(d, c + 1, next, ignored);
        channelName = ReWirePairName(channelName, next);
      }
      auto* map = new DeviceMap();
      map->SetName(token, channelName);
      map->SetReWireDevice(token, name);
      map->SetAudioInputChannels(token, pair ? kLayoutStereo : kLayoutMono, std::uint16_t(c));
      map->AttachChild(token, folder, nullptr);
      c += pair ? 2 : 1;
    }
  }
  return imported;
}

}  // namespace DeviceSetBuilder
