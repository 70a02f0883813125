// Fitting an imported hardware definition into a project: shared
// definitions, chosen ports and channels, free names and numbers.

#include <gtest/gtest.h>

#include "app/filework/merge_device_setup.h"
#include "engine/settings/interface_settings.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

// Builds two separate object trees, one standing for the project and one for the imported setup,
// runs MergeDeviceSetup on the pair and reads the outcome from the imported objects, which the
// call changes in place. Pointers to the imported maps stay usable across the call, so a test
// compares the same object before and after. The interface settings hold the port names that a
// choice index picks from. The token comes from the base fixture and goes into the calls that
// change the model.
class MergeDeviceSetupTest : public ModelTest {
 protected:
  template <class T>
  T* Add(DatabaseObject& parent, const wchar_t* name) {
    auto* object = new T;
    object->AttachChild(token, parent, nullptr);
    object->SetName(token, name);
    return object;
  }

  Owned<DatabaseObject> project{new Folder};
  Owned<DatabaseObject> imported{new Folder};
  InterfaceSettings interfaces = [] {
    InterfaceSettings s;
    s.midiInputs = {{L"In A"}, {L"In B"}};
    s.midiOutputs = {{L"Out A"}};
    return s;
  }();
};

TEST_F(MergeDeviceSetupTest, DefinitionsOfTheSameNameAreSharedAndTakenNamesNumbered) {
  auto* ownSynth = Add<DeviceDefinition>(*project, L"Synth");
  Add<DeviceMap>(*project, L"Synth");
  auto* importedSynth = Add<DeviceDefinition>(*imported, L"Synth");
  auto* map = Add<DeviceMap>(*imported, L"Synth");
  map->SetDeviceDefinition(token, importedSynth);
  auto* other = Add<DeviceMap>(*imported, L"Other");

  MergeDeviceSetup(token, *project, *imported, interfaces, {});
  // The imported map now points at the project's definition, so the imported definition of the
  // same name is dropped from its tree. Maps are not shared in this way: the imported one stays
  // and takes the next free name.
  EXPECT_EQ(map->GetDeviceDefinition(), ownSynth);
  EXPECT_EQ(imported->FindFirst(ObjectType::DeviceDefinition), nullptr);
  EXPECT_EQ(map->GetName(), L"Synth #2");
  EXPECT_EQ(other->GetName(), L"Other");

  Add<DeviceMap>(*project, L"Synth #2");
  auto* third = Add<DeviceMap>(*imported, L"Synth");
  MergeDeviceSetup(token, *project, *imported, interfaces, {});
  EXPECT_EQ(third->GetName(), L"Synth #3");
}

TEST_F(MergeDeviceSetupTest, PortsAndChannelsFollowTheChoice) {
  auto* midi = Add<DeviceMap>(*imported, L"Keys");
  midi->SetMidiInputPort(token, L"Old in");
  midi->SetMidiOutputPort(token, L"Old out");
  auto* audio = Add<DeviceMap>(*imported, L"Card");
  audio->EnableAudio(token);
  audio->SetAudioInputChannels(token, channel_layout::kStereo, 2);
  audio->SetAudioOutputChannels(token, channel_layout::kStereo, 4);

  // The values stand for MIDI input, MIDI output, audio input and audio output, in this order.
  // Index 1 picks "In B", while 7 lies past the single output entry. The audio values are added to
  // the first channel: input 2 + 2 = 4, output 4 + 0 = 4.
  MergeDeviceSetup(token, *project, *imported, interfaces, DeviceSetupChoice{1, 7, 2, 0});
  EXPECT_EQ(midi->GetMidiInputPort(), L"In B");
  EXPECT_EQ(midi->GetMidiOutputPort(), L"Old out");  // no such entry: left alone
  EXPECT_EQ(audio->GetFirstInputChannel(), 4);
  EXPECT_EQ(audio->GetFirstOutputChannel(), 4);

  // -1 switches a connection off. With both layouts at 0 the mapping no longer counts as using the
  // audio interface.
  MergeDeviceSetup(token, *project, *imported, interfaces, DeviceSetupChoice{-1, -1, -1, -1});
  EXPECT_FALSE(midi->HasMidiInput());
  EXPECT_FALSE(midi->HasMidiOutput());
  EXPECT_EQ(audio->GetInputLayout(), 0u);
  EXPECT_EQ(audio->GetOutputLayout(), 0u);
  EXPECT_FALSE(audio->UsesAudioInterface());
}

TEST_F(MergeDeviceSetupTest, PluginAndPortMappingsTakeTheNextFreeNumber) {
  auto* effect = Add<DeviceDefinition>(*project, L"Fx");
  auto* ownPlugin = Add<DeviceMap>(*project, L"Plug");
  ownPlugin->SetDeviceDefinition(token, effect);
  ownPlugin->SetPluginFile(token, L"C:\\VST\\Fx.dll", 42, 3);
  auto* definition = Add<DeviceDefinition>(*project, L"Box");
  auto* ownPort = Add<DeviceMap>(*project, L"Box");
  ownPort->SetDeviceDefinition(token, definition);
  ownPort->SetInterfaceIndex(token, 0);

  auto* plugin = Add<DeviceMap>(*imported, L"Plug");
  plugin->SetDeviceDefinition(token, effect);
  plugin->SetPluginFile(token, L"c:\\vst\\fx.DLL", 42, 0);
  auto* otherPlugin = Add<DeviceMap>(*imported, L"Other");
  otherPlugin->SetDeviceDefinition(token, effect);
  otherPlugin->SetPluginFile(token, L"C:\\VST\\Fx.dll", 43, 0);
  auto* port = Add<DeviceMap>(*imported, L"Box");
  port->SetDeviceDefinition(token, definition);
  port->SetInterfaceIndex(token, 0);

  // The same definition, the same number 42 and a path that differs just in letter case make the
  // same plugin. Its index follows the one in use, so 3 gives 4 although 0 to 2 are free, and the
  // name shows the index plus one. Number 43 makes a different plugin, which keeps index 0.
  MergeDeviceSetup(token, *project, *imported, interfaces, {});
  EXPECT_EQ(plugin->GetIndex(), 4);
  EXPECT_EQ(plugin->GetName(), L"Plug #5");
  EXPECT_EQ(otherPlugin->GetIndex(), 0);
  EXPECT_EQ(otherPlugin->GetName(), L"Other");
  EXPECT_EQ(port->GetIndex(), 1);
  EXPECT_EQ(port->GetName(), L"Box #2");
}

}  // namespace
