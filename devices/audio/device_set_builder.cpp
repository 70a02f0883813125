/*
 * Builds device mappings for one direction of a project from the first configured interface that
 * offers channels there. The two public update functions differ only in the Direction they pass to
 * UpdateMappings, which picks the interface, finds or makes the folder and adds surround, stereo
 * and mono mappings in that order. The driver lists supply the channel count and names, while the
 * configured mask decides which channels are used. The remaining functions are folder and naming
 * helpers. Objects are changed under the caller's LockToken, and existing mappings stay in place.
 */
#include "devices/audio/device_set_builder.h"

#include <algorithm>

#include "core/catalogue/text_catalogue.h"
#include "devices/audio/audio_interface_list.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/channel_layout_names.h"
#include "devices/audio/mme_device_list.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/objects/folder.h"
#include "model/project/project.h"

namespace {

constexpr std::uint32_t kInputsFolderText = 0x30030;
constexpr std::uint32_t kOutputsFolderText = 0x30031;
constexpr std::uint32_t kInputPrefixText = 0x3004F;
constexpr std::uint32_t kOutputPrefixText = 0x30050;
constexpr std::uint32_t kDefinitionText = 0x30046;
constexpr std::uint32_t kLevelText = 0x30057;
constexpr std::uint32_t kPanText = 0x30058;
constexpr std::uint32_t kSendText = 0x30059;

// The shortest run of neighbouring selected channels that gets surround mappings, matching the six
// channels of 5.1.
constexpr std::int32_t kSurroundRun = 6;
// The longest run that still gets an additional "n.0" mapping.
constexpr std::int32_t kLargestPlainRun = 32;

// What one direction's builder works with.
struct Direction {
  bool input;
  std::uint32_t folderText;
  std::uint32_t prefixText;
};

// The first configured interface with channels in the direction: an ASIO
// driver that has the name answers for it even without such channels.
const ConfiguredAudioInterface* ChooseInterface(const std::vector<ConfiguredAudioInterface>& interfaces, bool input,
                                                AudioManager& audio, std::int32_t& count) {
  for (const ConfiguredAudioInterface& candidate : interfaces) {
    if (const AudioInterfaceList* asio = audio.AsioDrivers(); asio != nullptr) {
      const std::int32_t entry = asio->Find(candidate.name);
      if (entry >= 0) {
        // count may be left at the value of a rejected candidate, so it means something only when
        // the result is not null.
        count = input ? asio->Inputs(entry) : asio->Outputs(entry);
        if (count > 0) return &candidate;
        continue;
      }
    }
    if (const MmeDeviceList* mme = audio.MmeDevices(); mme != nullptr) {
      std::int32_t inputs = 0, outputs = 0;
      if (mme->FindDevice(candidate.name, nullptr, &inputs, &outputs) >= 0 && (input ? inputs : outputs) > 0) {
        count = input ? inputs : outputs;
        return &candidate;
      }
    }
  }
  return nullptr;
}

// The names of the direction's channels, empty where the interface has
// none; used only when it has more than two channels.
std::vector<std::wstring> ChannelNames(AudioManager& audio, const std::wstring& name, bool input, std::int32_t count) {
  // Sized to count even when no names are fetched, so callers can index any channel below count
  // and find an empty string.
  std::vector<std::wstring> names(std::size_t(std::max(count, 0)));
  if (count <= 2) return names;
  std::int32_t index = 0, channel = 0;
  bool isInput = false;
  std::wstring channelName;
  // Nothing in the body advances index; the loop relies on the call to do so and to return false
  // at the end.
  while (audio.EnumerateChannels(name, index, isInput, channel, channelName)) {
    // The driver may list channels of the other direction or beyond count, which has been cut to
    // 128; neither may be written into the vector.
    if (isInput == input && channel >= 0 && channel < count) names[std::size_t(channel)] = channelName;
  }
  return names;
}

// Holds what all mappings of one direction share, so that Add needs only the name, layout and
// first channel. It keeps references and must not outlive the token or the folder.
class MappingMaker {
 public:
  MappingMaker(LockToken& token, DatabaseObject& folder, bool input, DeviceDefinition* definition)
      : token_(token), folder_(folder), input_(input), definition_(definition) {}

  void Add(const std::wstring& name, ChannelLayout layout, std::int32_t first) {
    auto* map = new DeviceMap();
    map->SetName(token_, name);
    map->EnableAudio(token_);
    if (input_) {
      map->SetAudioInputChannels(token_, layout, std::uint16_t(first));
    } else {
      map->SetAudioOutputChannels(token_, layout, std::uint16_t(first));
    }
    // Only outputs come with a definition; for inputs the pointer is null.
    if (definition_ != nullptr) map->SetDeviceDefinition(token_, definition_);
    map->AttachChild(token_, folder_, nullptr);
  }

 private:
  LockToken& token_;
  DatabaseObject& folder_;
  bool input_;
  DeviceDefinition* definition_;
};

// Makes a new definition on each call, without looking for an earlier one, and adds its parameters
// in the order of the table.
DeviceDefinition* MakeAudioParameters(LockToken& token, DatabaseObject& devices) {
  auto* definition = new DeviceDefinition();
  definition->SetName(token, GetText(kDefinitionText));
  definition->AttachChild(token, devices, nullptr);
  const std::pair<std::uint32_t, std::uint8_t> parameters[] = {
      {kLevelText, parameter_kind::kLevel}, {kPanText, parameter_kind::kPan}, {kSendText, parameter_kind::kSend}};
  for (const auto& [text, kind] : parameters) {
    auto* parameter = new Parameter();
    parameter->SetName(token, GetText(text));
    parameter->SetKind(token, kind);
    parameter->AttachChild(token, *definition, nullptr);
  }
  return definition;
}

bool UpdateMappings(Project& project, LockToken& token, const std::vector<ConfiguredAudioInterface>& interfaces,
                    bool surround, AudioManager& audio, const Direction& d) {
  std::int32_t count = 0;
  const ConfiguredAudioInterface* chosen = ChooseInterface(interfaces, d.input, audio, count);
  // Leaving before any object is made is what lets a false result mean an unchanged project.
  if (chosen == nullptr) return false;
  // The mask covers 128 channels, so a larger count from the driver is cut to what it can
  // describe.
  count = std::min(count, kMaxDeviceChannels);
  const ChannelMask& mask = d.input ? chosen->inputMask : chosen->outputMask;
  DatabaseObject& devices = *project.GetDevicesFolder(token);
  DeviceDefinition* definition = d.input ? nullptr : MakeAudioParameters(token, devices);
  DatabaseObject& folder = DeviceSetBuilder::FindOrMakeFolder(token, devices, GetText(d.folderText));
  MappingMaker make(token, folder, d.input, definition);
  const std::wstring& prefix = GetText(d.prefixText);

  if (surround) {
    std::int32_t start = 0;
    // Runs one step past the last channel so that a run reaching the end is closed as well. With 8
    // channels all selected, c = 8 ends a run of 8 that starts at 0.
    for (std::int32_t c = 0; c <= count; ++c) {
      if (c < count && mask.Test(c)) continue;
      const std::int32_t run = c - start;
      // Only the first run that is long enough is used, hence the break. A run of 10 gives 5.1,
      // 7.1 and "10.0", all from the same first channel, the last with layout 0x0A000000. Shorter
      // runs are passed over and the search goes on behind the gap.
      if (run >= kSurroundRun) {
        make.Add(prefix + L" | 5.1", channel_layout::kSurround51, start);
        if (run >= 8) make.Add(prefix + L" | 7.1", channel_layout::kSurround71, start);
        if (run >= 9 && run <= kLargestPlainRun)
          make.Add(prefix + L" | " + std::to_wstring(run) + L".0", ChannelLayout(run) << 24, start);
        break;
      }
      start = c + 1;
    }
  }

  const std::vector<std::wstring> names = ChannelNames(audio, chosen->name, d.input, count);
  // A pair may start at any channel, odd or even. With channels 1 to 4 selected, counted from 0,
  // the pairs are 1 with 2 and 3 with 4; a channel without a selected neighbour is skipped.
  // Stopping at count - 1 keeps k + 1 in range.
  for (std::int32_t k = 0; k < count - 1;) {
    if (!mask.Test(k) || !mask.Test(k + 1)) {
      ++k;
      continue;
    }
    const std::wstring& first = names[std::size_t(k)];
    // The first channel's name decides: if it is empty, numbers counted from 1 are used, so k = 2
    // gives the prefix and "3+4".
    const std::wstring name = first.empty() ? prefix + L" " + std::to_wstring(k + 1) + L"+" + std::to_wstring(k + 2)
                                            : DeviceSetBuilder::PairName(first, names[std::size_t(k + 1)]);
    make.Add(name, channel_layout::kStereo, k);
    k += 2;
  }
  // Every selected channel also gets a mono mapping, including those already used in a pair or
  // surround run.
  for (std::int32_t k = 0; k < count; ++k) {
    if (!mask.Test(k)) continue;
    const std::wstring& own = names[std::size_t(k)];
    make.Add(own.empty() ? prefix + L" " + std::to_wstring(k + 1) : own, channel_layout::kMono, k);
  }
  return true;
}

}  // namespace

namespace DeviceSetBuilder {

DatabaseObject& FindOrMakeFolder(LockToken& token, DatabaseObject& devices, const std::wstring& name) {
  for (DatabaseObject* o = devices.FindFirst(ObjectType::Folder); o != nullptr;
       o = DatabaseObject::FindNext(&devices, o)) {
    // FindNext is not told a type, so each object is checked again before its name is compared.
    if (o->GetType() == ObjectType::Folder && o->GetName() == name) return *o;
  }
  return AppendFolder(token, devices, name);
}

DatabaseObject* FindChildFolder(const DatabaseObject& parent, const std::wstring& name) {
  // Looks at direct children only, whereas FindOrMakeFolder also finds folders deeper in the tree.
  for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetType() == ObjectType::Folder && c->GetName() == name) return c;
  return nullptr;
}

DatabaseObject& AppendFolder(LockToken& token, DatabaseObject& parent, const std::wstring& name) {
  auto* folder = new Folder();
  folder->SetName(token, name);
  folder->AttachChild(token, parent, nullptr);
  return *folder;
}

std::wstring PairName(const std::wstring& a, const std::wstring& b) {
  if (a.empty() || b.empty()) return a;
  // Limits both scans below to the shorter name, so neither index leaves either string.
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t p = 0, q = 0;
  while (p < shorter && a[p] == b[p]) ++p;
  while (q < shorter && a[a.size() - 1 - q] == b[b.size() - 1 - q]) ++q;
  // The longer common part is written once. "L Main" and "R Main" share 5 units at the end and
  // give "L+R Main"; "In 1" and "In 2" share 3 at the start and give "In 1+2". A tie counts as a
  // common start, and identical names give just the first.
  if (p < q && q < a.size()) return a.substr(0, a.size() - q) + L"+" + b;
  if (p >= q && p < b.size()) return a + L"+" + b.substr(p);
  return a;
}

bool UpdateAudioInputMappings(Project& project, LockToken& token, const std::vector<ConfiguredAudioInterface>& interfaces,
                              bool surround, AudioManager& audio) {
  return UpdateMappings(project, token, interfaces, surround, audio, {true, kInputsFolderText, kInputPrefixText});
}

bool UpdateAudioOutputMappings(Project& project, LockToken& token,
                               const std::vector<ConfiguredAudioInterface>& interfaces, bool surround,
                               AudioManager& audio) {
  return UpdateMappings(project, token, interfaces, surround, audio, {false, kOutputsFolderText, kOutputPrefixText});
}

}  // namespace DeviceSetBuilder
