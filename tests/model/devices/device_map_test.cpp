#include "model/devices/device_map.h"

#include <gtest/gtest.h>

#include "model/devices/device_definition.h"
#include "model/devices/preset.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

class DeviceMapTest : public ModelTest {
 protected:
  Owned<DeviceDefinition> definition{new DeviceDefinition()};
  Owned<DeviceMap> map{new DeviceMap()};
};

TEST_F(DeviceMapTest, NewMappingIsAnUnboundInterface) {
  EXPECT_EQ(map->GetName(), L"New device mapping");
  EXPECT_EQ(map->GetKind(), DeviceMapKind::Interface);
  EXPECT_EQ(map->GetIndex(), -1);
  EXPECT_EQ(map->sysExDeviceId, 127);
  EXPECT_FALSE(map->HasMidiInput() || map->HasMidiOutput() || map->UsesAudio() || map->IsMidiInputMap() ||
               map->IsAudioInputMap() || map->IsAudioOutputMap() || map->HasAudioChannels());
}

TEST_F(DeviceMapTest, IndexesDependOnKindAndDefinition) {
  map->SetInterfaceIndex(token, 4);
  EXPECT_EQ(map->GetIndex(), -1);  // no definition
  map->SetDeviceDefinition(token, definition.get());
  map->SetInterfaceIndex(token, 4);
  EXPECT_EQ(map->GetIndex(), 4);
  map->SetBusIndex(token, -3);
  EXPECT_EQ(map->GetKind(), DeviceMapKind::Bus);
  EXPECT_EQ(map->GetIndex(), 0);
  map->SetInputTranspose(token, -128);
  EXPECT_EQ(map->GetInputTranspose(), -127);
}

TEST_F(DeviceMapTest, CapabilitiesFollowPortsAudioAndIndex) {
  SignalProbe changed(map->MappingChanged);
  SignalProbe objectChanged(map->Changed);
  map->SetMidiInputPort(token, L"Port A");
  EXPECT_TRUE(map->IsMidiInputMap());
  map->SetMidiInputPort(token, L"Port A");
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(objectChanged.count, 1);  // Changed listens to MappingChanged
  map->SetMidiOutputPort(token, L"Port B");
  EXPECT_FALSE(map->IsMidiInputMap());
  EXPECT_TRUE(map->HasMidiOutput());
  map->SetMidiOutputPort(token, L"");  // an empty name disables
  EXPECT_TRUE(map->IsMidiInputMap());
  map->EnableMidiInput(token);
  EXPECT_TRUE(map->TakesAnyMidiInput());
  EXPECT_TRUE(map->GetMidiInputPort().empty());
  map->SetDeviceDefinition(token, definition.get());
  map->SetInterfaceIndex(token, 0);
  EXPECT_FALSE(map->IsMidiInputMap());  // tied to an interface index

  Owned<DeviceMap> audio(new DeviceMap());
  audio->EnableAudio(token);
  audio->SetAudioOutputChannels(token, 0x02000003, 0);
  EXPECT_TRUE(audio->IsAudioOutputMap());
  EXPECT_TRUE(audio->HasAudioChannels());
  audio->SetAudioInputChannels(token, 0x01000004, 2);
  EXPECT_FALSE(audio->IsAudioOutputMap());
  EXPECT_FALSE(audio->IsAudioInputMap());
}

TEST_F(DeviceMapTest, PluginFileMissingUntilItAppears) {
  TempFolder folder;
  map->SetDeviceDefinition(token, definition.get());
  map->SetPluginFile(token, L"Plugins\\Reverb.dll", 7, 0);
  EXPECT_TRUE(map->IsMissing());  // relative
  EXPECT_EQ(map->GetPluginFileName(), L"Reverb.dll");

  const std::wstring path = folder.Path(L"Reverb.dll");
  map->SetPluginFile(token, path, 7, 0);
  EXPECT_TRUE(map->IsMissing());
  SignalProbe changed(map->MappingChanged);
  SignalProbe modified(map->ModifiedChanged);
  map->SetPluginFile(token, path, 7, 0);
  EXPECT_EQ(changed.count, 0);  // still missing
  WriteFileBytes(path, "MZ");
  map->SetPluginFile(token, path, 7, 0);
  EXPECT_FALSE(map->IsMissing());
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(modified.count, 1);
  EXPECT_TRUE(map->IsPluginOrReWire());

  map->SetBusIndex(token, 2);
  EXPECT_TRUE(map->GetDevicePath().empty());
  EXPECT_TRUE(map->GetPluginFileName().empty());
  EXPECT_EQ(map->GetPluginId(), 0);
  EXPECT_FALSE(map->IsPluginOrReWire());

  map->SetPluginFile(token, L"", 7, 3);
  EXPECT_TRUE(map->IsMissing());
  map->SetReWireDevice(token, L"Synth");
  EXPECT_FALSE(map->IsMissing());
  EXPECT_EQ(map->GetIndex(), 0);
  EXPECT_EQ(map->GetKind(), DeviceMapKind::ReWire);
}

TEST_F(DeviceMapTest, PluginIndexNeedsADefinition) {
  map->SetPluginFile(token, L"C:\\Plugins\\A.dll", 7, 5);
  EXPECT_EQ(map->GetIndex(), -1);
}

TEST_F(DeviceMapTest, SameDeviceAndSameType) {
  auto plugin = [&](const wchar_t* path, std::int32_t id, std::int32_t index) {
    auto* m = new DeviceMap();
    m->SetDeviceDefinition(token, definition.get());
    m->SetPluginFile(token, path, id, index);
    return Owned<DeviceMap>(m);
  };
  auto a = plugin(L"C:\\Plugins\\A.dll", 7, 1);
  auto b = plugin(L"C:\\Plugins\\A.dll", 7, 1);
  auto c = plugin(L"C:\\Plugins\\A.dll", 7, 2);
  auto d = plugin(L"D:\\Other\\a.DLL", 7, 3);
  EXPECT_TRUE(a->IsSameDevice(*b));
  EXPECT_FALSE(a->IsSameDevice(*c));
  EXPECT_TRUE(a->IsSameDeviceType(*c));
  EXPECT_FALSE(a->IsSameDeviceType(*d));  // paths compare exactly
  d->SetPluginFile(token, L"D:\\Other\\a.DLL", 7, 1);
  EXPECT_TRUE(a->IsSameMapping(*d));  // same file name and id, whatever the folder and case

  Owned<DeviceMap> bus1(new DeviceMap()), bus2(new DeviceMap());
  bus1->SetBusIndex(token, 1);
  bus2->SetBusIndex(token, 2);
  EXPECT_FALSE(bus1->IsSameDevice(*bus2));
  EXPECT_TRUE(bus1->IsSameDeviceType(*bus2));
  EXPECT_FALSE(bus1->IsSameDevice(*a));

  Owned<DeviceMap> i1(new DeviceMap()), i2(new DeviceMap());
  for (DeviceMap* m : {i1.get(), i2.get()}) {
    m->SetDeviceDefinition(token, definition.get());
    m->SetInterfaceIndex(token, 0);
  }
  EXPECT_TRUE(i1->IsSameDevice(*i2));
  EXPECT_TRUE(i1->IsSameMapping(*i2));
  i2->SetMidiOutputChannel(token, 3);
  EXPECT_FALSE(i1->IsSameMapping(*i2));
  i2->SetInterfaceIndex(token, 1);
  EXPECT_FALSE(i1->IsSameDevice(*i2));
  EXPECT_TRUE(i1->IsSameDeviceType(*i2));
}

TEST_F(DeviceMapTest, CopiesKeepTheDefinitionCounted) {
  map->SetDeviceDefinition(token, definition.get());
  map->SetMidiInputPort(token, L"In");
  EXPECT_EQ(definition->CountedRefs(), 1u);
  {
    DeviceMap copy(*map);
    EXPECT_EQ(copy.GetDeviceDefinition(), definition.get());
    EXPECT_EQ(definition->CountedRefs(), 2u);
    EXPECT_TRUE(copy.IsMidiInputMap());
    EXPECT_TRUE(copy.IsSameMapping(*map));
  }
  EXPECT_EQ(definition->CountedRefs(), 1u);
}

TEST_F(DeviceMapTest, LocalBankOfAPluginDefinition) {
  map->SetDeviceDefinition(token, definition.get());
  EXPECT_EQ(map->FindLocalBankPreset(), nullptr);  // not a plug-in mapping
  map->SetPluginFile(token, L"C:\\P.dll", 1, 0);
  auto* bank = new Preset();
  bank->SetKind(token, preset_kind::kLocalBank);
  bank->AttachChild(token, *definition, nullptr);
  EXPECT_EQ(map->FindLocalBankPreset(), bank);
  auto* program = new Preset();
  program->SetKind(token, preset_kind::kPluginProgram);
  program->AttachChild(token, *bank, nullptr);
  EXPECT_EQ(map->FindLocalBankPreset(), program);
}

TEST_F(DeviceMapTest, BusWithAudioOutput) {
  map->SetBusIndex(token, 0);
  EXPECT_FALSE(map->IsBusWithAudioOutput());
  map->SetAudioOutputChannels(token, 0x02000003, 0);
  EXPECT_TRUE(map->IsBusWithAudioOutput());
}

}  // namespace
