// Turns a probed plug-in instance into its definition, mappings and folder.
#include <fmt/format.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <cstring>

#include "app/plugins/plugin_definition_contents.h"
#include "app/plugins/plugin_device_definition.h"
#include "app/plugins/plugin_layout_probe.h"
#include "core/files/path_utils.h"
#include "core/text/text_compare.h"
#include "devices/hosting/hosted_device.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"

namespace {

using Io = PluginIoConfiguration;
// Folder names show the number plus one, so the highest is "#99".
constexpr std::int32_t kMaxMappingNumber = 98;

// The product name, or the DLL's file name when that starts with it and
// says more ("Synth Pro VST_x64.dll" for "Synth").
std::wstring PluginProductName(HostedDevice& instance) {
  std::wstring product = instance.GetProductName();
  const std::wstring file = GetFileNamePart(instance.Path());
  // The 4 is the length of ".dll": "Synth.dll" says no more than "Synth" and yields the product
  // name. The size check also keeps the cuts below within the string. An empty product name
  // matches any file name, which then takes its place.
  if (file.size() <= product.size() + 4 || file.compare(0, product.size(), product) != 0) return product;
  for (const wchar_t* suffix : {L" VST_x86.dll", L" VST_x64.dll"})
    if (EndsWithIgnoringCase(file, suffix)) return file.substr(0, file.size() - std::wcslen(suffix));
  // Without a known suffix only the extension goes: "Synth Pro.dll" becomes "Synth Pro".
  return file.substr(0, file.size() - 4);
}

// The definition of an earlier import of the same plug-in file and the next
// free number; none and 0 when there is none.
struct PluginReuse {
  DeviceDefinition* definition = nullptr;
  std::int32_t number = 0;
};

PluginReuse FindEarlierImport(const DatabaseObject& project, std::int32_t uniqueId, const std::wstring& path) {
  PluginReuse reuse;
  // Top-level mappings carry the index -1, so an earlier import that made only those gives the
  // next number 0, while one with a folder numbered 0 gives 1.
  std::int32_t highest = -1;
  bool found = false;
  for (const DatabaseObject* at = project.FindFirst(ObjectType::DeviceMap); at != nullptr;
       at = DatabaseObject::FindNext(&project, at)) {
    const auto& map = static_cast<const DeviceMap&>(*at);
    if (map.GetKind() != DeviceMapKind::PluginFile || map.GetPluginId() != uniqueId ||
        !EqualsIgnoringCase(map.GetDevicePath(), path))
      continue;
    // The first match supplies the definition; the loop still runs on, since any later mapping may
    // hold the highest index.
    if (!found) reuse.definition = map.GetDeviceDefinition();
    found = true;
    highest = std::max(highest, map.GetIndex());
  }
  // Once 98 is reached, further imports share that number.
  if (found) reuse.number = std::min(highest + 1, kMaxMappingNumber);
  return reuse;
}

// Ordinary stereo effects and instruments go by the bare product name, unless surround layouts are
// present and the width has to be told apart.
bool PlainStereoName(const Io& entry, bool surround) {
  return !surround && entry.output == Io::kStereo && (entry.input == Io::kStereo || entry.input == Io::kNone);
}

// Makes the mappings of one build, all of the same plug-in file.
class PluginMappingMaker {
 public:
  PluginMappingMaker(LockToken& token, HostedDevice& instance, std::int32_t uniqueId, DeviceDefinition& definition,
                     const void* view)
      : token_(token), instance_(instance), uniqueId_(uniqueId), definition_(definition), view_(view) {}

  DeviceMap& Make(DatabaseObject& parent, const std::wstring& name, std::int32_t number, ChannelLayout sent,
                  std::uint16_t sentFirst, ChannelLayout returned, std::uint16_t returnedFirst) {
    auto* map = new DeviceMap();
    map->SetName(token_, name);
    map->SetDeviceDefinition(token_, &definition_);
    map->SetPluginFile(token_, instance_.Path(), uniqueId_, number);
    map->SetInstrument(token_, instance_.WantsMidi());
    // The directions cross over here: what the plug-in returns is audio input for the project, and
    // what it is sent is audio output.
    map->SetAudioInputChannels(token_, returned, returnedFirst);
    map->SetAudioOutputChannels(token_, sent, sentFirst);
    map->AttachChild(token_, parent, nullptr);
    ++made_;
    return *map;
  }
  // The number -1 marks a mapping outside the numbered folders. Without a view nothing is
  // selected.
  DeviceMap& MakeTopLevel(DatabaseObject& folder, const std::wstring& name, ChannelLayout sent,
                          ChannelLayout returned) {
    DeviceMap& map = Make(folder, name, -1, sent, 0, returned, 0);
    if (view_ != nullptr) map.SetSelected(token_, view_, true);
    return map;
  }
  std::int32_t Made() const noexcept { return made_; }

 private:
  LockToken& token_;
  HostedDevice& instance_;
  std::int32_t uniqueId_;
  DeviceDefinition& definition_;
  const void* view_;
  std::int32_t made_ = 0;
};

// Pins count channels from 0 and names from 1: a stereo input pin with first 2 reads "In 3+4".
std::wstring PinName(const std::wstring& base, const wchar_t* side, const PluginPin& pin) {
  if (pin.stereo) return fmt::format(L"{} {} {}+{}", base, side, pin.first + 1, pin.first + 2);
  return fmt::format(L"{} {} {}", base, side, pin.first + 1);
}

ChannelLayout PinLayout(const PluginPin& pin) { return pin.stereo ? Io::kStereo : Io::kMono; }

void MakeFolderMappings(PluginMappingMaker& maker, DatabaseObject& folder, const PluginLayoutProbe& probe,
                        std::int32_t number, std::int32_t midiChannels, LockToken& token) {
  // The folder's name already includes its number, so its mappings read like "Synth #1 In 1+2".
  const std::wstring base = folder.GetName();
  const auto& table = Io::Table();
  const ChannelLayout firstOutputPin = probe.outputPinCount > 0 ? PinLayout(probe.outputPins[0]) : Io::kNone;
  for (std::size_t e = 0; e < table.size(); ++e) {
    const Io& entry = table[e];
    if (!probe.used[e]) continue;
    // The pin loop below makes an output-only mapping of this layout for the first output pin, so
    // this entry would double it.
    if (probe.outputPinCount > 0 && entry.input == Io::kNone && entry.output == firstOutputPin) continue;
    const std::wstring name = PlainStereoName(entry, probe.surround) ? base : base + L" " + entry.name;
    maker.Make(folder, name, number, entry.input, 0, entry.output, 0);
  }
  // A native layout holds its channel count in the top byte: 6 channels become 0x06000000.
  if (probe.nativeMapping)
    maker.Make(folder, fmt::format(L"{} {} > {}", base, probe.ins, probe.outs), number, ChannelLayout(probe.ins) << 24,
               0, ChannelLayout(probe.outs) << 24, 0);
  // An input pin only sends and an output pin only returns, hence the empty layout on the other
  // side of each.
  for (std::int32_t p = 0; p < probe.inputPinCount; ++p) {
    const PluginPin& pin = probe.inputPins[std::size_t(p)];
    maker.Make(folder, PinName(base, L"In", pin), number, PinLayout(pin), std::uint16_t(pin.first), Io::kNone, 0);
  }
  for (std::int32_t p = 0; p < probe.outputPinCount; ++p) {
    const PluginPin& pin = probe.outputPins[std::size_t(p)];
    maker.Make(folder, PinName(base, L"Out", pin), number, Io::kNone, 0, PinLayout(pin), std::uint16_t(pin.first));
  }
  if (probe.sideChain) {
    const ChannelLayout main = probe.outs == 1 ? Io::kMono : Io::kStereo;
    // The bare name would be ambiguous beside surround layouts, so the width is added then.
    const std::wstring mainName = !probe.surround ? base : base + (probe.outs == 1 ? L" Mono" : L" Stereo");
    maker.Make(folder, mainName, number, main, 0, main, 0);
    const ChannelLayout side = probe.ins == 4 ? Io::kStereo : Io::kMono;
    // Channels count from 0. Four inputs give a stereo side input on channels 2 and 3, three a
    // mono one on channel 2, and two a mono one on channel 1.
    const std::uint16_t sideFirst = probe.ins == 2 ? 1 : 2;
    maker.Make(folder, base + L" Side In", number, side, sideFirst, Io::kNone, 0);
  }
  // Made also counts the top-level mappings, as the same maker made them. MIDI mappings come only
  // on top of audio ones, so they cannot make an import succeed by themselves.
  if (midiChannels > 0 && maker.Made() > 0) {
    for (std::int32_t c = 0; c < midiChannels; ++c) {
      DeviceMap& map = maker.Make(folder, fmt::format(L"{} MIDI {:02d}", base, c + 1), number, Io::kNone, 0,
                                  Io::kNone, 0);
      // The channel is stored from 0 but named from 1: "MIDI 01" both receives and sends on
      // channel 0.
      map.SetMidiInputFilter(token, true, std::uint8_t(c), false);
      map.SetMidiOutputChannel(token, std::uint8_t(c));
    }
  }
}

bool LiesInProject(const DatabaseObject& folder) {
  const DatabaseObject* top = &folder;
  while (top->GetParent() != nullptr) top = top->GetParent();
  return top->GetType() == ObjectType::Project;
}

}  // namespace

bool BuildPluginDeviceDefinition(LockToken& token, HostedDevice& instance, std::int32_t uniqueId,
                                 const PluginDefinitionOptions& options, DatabaseObject& folder, const void* view) {
  PluginLayoutProbe probe;
  // Checked first because the search for earlier imports dereferences the folder's project. Up to
  // the end of the probe nothing has been created, so these returns leave the tree as it was.
  if (!LiesInProject(folder)) return false;
  if (!probe.Run(instance, options.stereoVariants, options.surroundVariants)) return false;

  PluginReuse reuse;
  if (options.numberDuplicates) reuse = FindEarlierImport(*folder.GetProject(), uniqueId, instance.Path());
  const std::int32_t reported = instance.MidiInputChannels();
  bool multiChannel = reported > 1;
  // A plug-in reporting 4 channels gets 4, and one reporting 40 gets 16. For 0 or 1 the count is
  // also 16, but it is used only if pin mode switches multiChannel on below.
  const std::int32_t midiChannels = multiChannel ? std::min(reported, 16) : 16;
  const std::wstring product = PluginProductName(instance);

  DeviceDefinition* definition = reuse.definition;
  // Set only for a definition created here, so that a reused one is neither deleted on failure nor
  // filled a second time.
  DeviceDefinition* made = nullptr;
  if (definition == nullptr) {
    made = definition = new DeviceDefinition();
    const std::wstring vendor = instance.GetVendorName();
    definition->SetName(token, vendor.empty() ? product : vendor + L" - " + product);
    definition->AttachChild(token, folder, nullptr);
    if (view != nullptr) definition->SetSelected(token, view, true);
  }
  // Has to follow the channel count above, which depends on what the plug-in itself reported.
  if (probe.pinMode) multiChannel = true;

  PluginMappingMaker maker(token, instance, uniqueId, *definition, view);
  const auto& table = Io::Table();
  // These mappings stand beside the definition; the numbered folder below repeats the layouts for
  // its own instance number.
  for (std::size_t e = 0; e < table.size(); ++e) {
    if (!probe.used[e]) continue;
    const Io& entry = table[e];
    const std::wstring name = PlainStereoName(entry, probe.surround) ? product : product + L" | " + entry.name;
    maker.MakeTopLevel(folder, name, entry.input, entry.output);
  }
  if (probe.nativeMapping)
    maker.MakeTopLevel(folder, fmt::format(L"{} | {} > {}", product, probe.ins, probe.outs),
                       ChannelLayout(probe.ins) << 24, ChannelLayout(probe.outs) << 24);

  Folder* mappingFolder = nullptr;
  if (probe.pinMode || multiChannel || probe.sideChain) {
    mappingFolder = new Folder();
    // An instance number of 0 shows as "#1", and a repeated import with number 1 as "#2".
    mappingFolder->SetName(token, fmt::format(L"{} #{}", product, reuse.number + 1));
    mappingFolder->AttachChild(token, folder, nullptr);
    if (view != nullptr) mappingFolder->SetSelected(token, view, true);
    MakeFolderMappings(maker, *mappingFolder, probe, reuse.number, multiChannel ? midiChannels : 0, token);
  }

  // With no mapping the new objects would be of no use, so both are taken back. A reused
  // definition stays, since its earlier mappings refer to it.
  if (maker.Made() == 0) {
    if (mappingFolder != nullptr) mappingFolder->Delete(token);
    if (made != nullptr) made->Delete(token);
    return false;
  }
  if (made != nullptr) FillPluginDefinition(token, instance, *made, multiChannel);
  return true;
}
