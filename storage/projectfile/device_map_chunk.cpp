// The dmap chunk: one record per DeviceMap with its definition, MIDI
// options, kind and index, audio channels, port names and device text.

#include <bit>

#include "core/files/path_utils.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "storage/projectfile/project_file.h"

namespace {

namespace flag {
constexpr std::uint16_t kPluginFile = 0x0001;
constexpr std::uint16_t kAnyMidiInput = 0x0002;
constexpr std::uint16_t kAnyMidiOutput = 0x0004;
constexpr std::uint16_t kAudioInterface = 0x0008;
constexpr std::uint16_t kFilterOnChannel = 0x0010;
constexpr std::uint16_t kThru = 0x0020;
constexpr std::uint16_t kInstrument = 0x0040;
constexpr std::uint16_t kBus = 0x0080;
constexpr std::uint16_t kGenericEditor = 0x0100;
constexpr std::uint16_t kReWire = 0x0200;
}  // namespace flag

// Format versions that changed the record.
constexpr std::uint16_t kPluginIdStored = 5;
constexpr std::uint16_t kLayoutsWithCount = 6;
constexpr std::uint16_t kTransposeStored = 7;
constexpr std::uint16_t kNoExtraVarints = 8;
constexpr std::uint16_t kReWireBusStored = 17;
constexpr std::uint16_t kPluginPathsAsStored = 22;

std::uint16_t FlagWord(const DeviceMap& map) {
  std::uint16_t flags = 0;
  switch (map.GetKind()) {
    case DeviceMapKind::PluginFile: flags |= flag::kPluginFile; break;
    case DeviceMapKind::Bus: flags |= flag::kBus; break;
    case DeviceMapKind::ReWire: flags |= flag::kReWire; break;
    case DeviceMapKind::Interface: break;
  }
  if (map.TakesAnyMidiInput()) flags |= flag::kAnyMidiInput;
  if (map.TakesAnyMidiOutput()) flags |= flag::kAnyMidiOutput;
  if (map.UsesAudioInterface()) flags |= flag::kAudioInterface;
  if (map.FiltersOnChannel()) flags |= flag::kFilterOnChannel;
  if (map.IsThru()) flags |= flag::kThru;
  if (map.IsInstrument()) flags |= flag::kInstrument;
  if (map.useGenericEditor) flags |= flag::kGenericEditor;
  return flags;
}

// Old files stored the speaker mask alone (4 meaning mono).
ChannelLayout LayoutWithCount(std::uint32_t stored) {
  if (stored == 4) return channel_layout::kMono;
  return stored | static_cast<std::uint32_t>(std::popcount(stored & 0xFFFFFF)) << 24;
}

bool IsRelativePluginPath(const std::wstring& path) {
  return !path.empty() && path[0] != L'\\' && path.find(L':') == std::wstring::npos;
}

template <class T>
void StoreField(LockToken& token, DeviceMap& map, T& field, T value) {
  if (field == value) return;
  field = value;
  map.MarkModified(token, true);
  map.MappingChanged.Emit();
}

}  // namespace

void ProjectFile::SetPluginScanFolders(std::vector<std::wstring> folders) { pluginScanFolders_ = std::move(folders); }

FileStatus ProjectFile::WriteDeviceMaps(LockToken&, DatabaseObject& root) {
  for (DatabaseObject* o = root.FindFirst(ObjectType::DeviceMap); o != nullptr && Succeeded(out_.Status());
       o = DatabaseObject::FindNext(&root, o)) {
    const auto& map = static_cast<const DeviceMap&>(*o);
    const std::uint16_t flags = FlagWord(map);
    out_.Varint(objects_.IndexOf(o));
    out_.U16BigEndian(flags);
    out_.Varint(objects_.IndexOf(map.GetDeviceDefinition()));
    out_.Byte(map.GetInputChannel());
    out_.Byte(static_cast<std::uint8_t>(map.GetInputTranspose()));
    out_.Byte(map.GetReWireBus());
    out_.Byte(map.GetOutputChannel());
    out_.Byte(map.sysExDeviceId);
    out_.Byte(map.sysExVariable1);
    out_.Byte(map.sysExVariable2);
    out_.SignedVarint(map.GetIndex());
    out_.Varint(static_cast<std::uint32_t>(map.GetPluginId()));
    out_.Varint(map.GetInputLayout());
    out_.Varint(map.GetFirstInputChannel());
    out_.Varint(map.GetOutputLayout());
    out_.Varint(map.GetFirstOutputChannel());
    if ((flags & flag::kAnyMidiInput) == 0) out_.Text(map.GetMidiInputPort());
    if ((flags & flag::kAnyMidiOutput) == 0) out_.Text(map.GetMidiOutputPort());
    if ((flags & flag::kAudioInterface) == 0) out_.Text(L"");
    out_.Text(map.GetDevicePath());
  }
  return out_.Status();
}

FileStatus ProjectFile::ReadDeviceMaps(ChunkReader& in) {
  LockToken& token = *read_.token;
  const std::uint16_t version = read_.formatVersion;
  while (in.HasMore()) {
    auto* map = objects_.FindAs<DeviceMap>(in.Varint64(), ObjectType::DeviceMap);
    if (map == nullptr) return kFileCorrupt;
    const std::uint16_t flags = in.U16BigEndian();
    auto* definition = objects_.FindAs<DeviceDefinition>(in.Varint64(), ObjectType::DeviceDefinition);
    const std::uint8_t filterChannel = in.Byte();
    const auto transpose = version >= kTransposeStored ? in.SignedByte() : std::int8_t{0};
    const std::uint8_t reWireBus = version >= kReWireBusStored ? in.Byte() : 0;
    const std::uint8_t outputChannel = in.Byte();
    const std::uint8_t sysExId = in.Byte();
    const std::uint8_t sysEx1 = in.Byte();
    const std::uint8_t sysEx2 = in.Byte();
    const std::int32_t index = in.SignedVarint();
    const auto pluginId = static_cast<std::int32_t>(version >= kPluginIdStored ? in.Varint() : 0);
    if (version < kNoExtraVarints) in.SkipVarints(2);
    ChannelLayout inputLayout = in.Varint();
    const auto inputFirst = static_cast<std::uint16_t>(in.Varint());
    ChannelLayout outputLayout = in.Varint();
    const auto outputFirst = static_cast<std::uint16_t>(in.Varint());
    if (in.Failed()) return kFileCorrupt;

    map->SetDeviceDefinition(token, definition);
    map->SetMidiInputFilter(token, (flags & flag::kFilterOnChannel) != 0, filterChannel, (flags & flag::kThru) != 0);
    if (version >= kTransposeStored) map->SetInputTranspose(token, transpose);
    if (version >= kReWireBusStored && reWireBus != map->GetReWireBus()) {
      map->StoreReWireBus(reWireBus);
      map->MarkModified(token, true);
      map->MappingChanged.Emit();
    }
    map->SetMidiOutputChannel(token, outputChannel);
    StoreField(token, *map, map->sysExDeviceId, sysExId);
    StoreField(token, *map, map->sysExVariable1, sysEx1);
    StoreField(token, *map, map->sysExVariable2, sysEx2);
    map->SetInstrument(token, (flags & flag::kInstrument) != 0);
    StoreField(token, *map, map->useGenericEditor, (flags & flag::kGenericEditor) != 0);
    if (version < kLayoutsWithCount) {
      inputLayout = LayoutWithCount(inputLayout);
      outputLayout = LayoutWithCount(outputLayout);
    }
    map->SetAudioInputChannels(token, inputLayout, inputFirst);
    map->SetAudioOutputChannels(token, outputLayout, outputFirst);

    if ((flags & flag::kAnyMidiInput) != 0) {
      map->EnableMidiInput(token);
    } else {
      const std::wstring port = in.Text();
      if (in.Failed()) return kFileCorrupt;
      map->SetMidiInputPort(token, port);
    }
    if ((flags & flag::kAnyMidiOutput) != 0) {
      map->EnableMidiOutput(token);
    } else {
      const std::wstring port = in.Text();
      if (in.Failed()) return kFileCorrupt;
      map->SetMidiOutputPort(token, port);
    }
    if ((flags & flag::kAudioInterface) == 0) {
      in.SkipText();
    } else {
      map->EnableAudio(token);
    }
    std::wstring text = in.Text();
    if (in.Failed()) return kFileCorrupt;

    // The path of a plug-in is stored as data; nothing here loads it.
    if ((flags & flag::kPluginFile) != 0) {
      if (version < kPluginPathsAsStored && IsRelativePluginPath(text)) {
        for (const std::wstring& folder : pluginScanFolders_) {
          if (folder.empty()) continue;
          text = JoinPath(folder, text);
          break;
        }
      }
      map->SetPluginFile(token, text, pluginId, index);
    } else if ((flags & flag::kReWire) != 0) {
      map->SetReWireDevice(token, text);
    } else if ((flags & flag::kBus) != 0) {
      map->SetBusIndex(token, index);
    } else {
      map->SetInterfaceIndex(token, index);
    }
  }
  return in.Status();
}
