/*
 * Checks the MIDI port and bus mappings the builder adds to a project's device tree, once together
 * with the audio ones in a complete run. The tests call the builders, then walk folders and
 * children and compare names, ports, channels and definitions. Bus mappings depend on the audio
 * outputs already in the project, so these are made first, by the audio builder or by AddOutputs.
 * Bus and channel numbers count from 0 in the mappings and from 1 in their names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/channel_layout_names.h"
#include "devices/audio/device_set_builder.h"
#include "devices/audio/mme_device_list.h"
#include "engine/settings/interface_settings.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/objects/folder.h"
#include "model/objects/model_signals.h"
#include "model/project/project.h"
#include "tests/devices/audio/channel_mask_of.h"
#include "tests/devices/audio/fake_wave_driver.h"
#include "tests/devices/audio/test_interface_list.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

// A project and an ASIO driver "Card" with two inputs and two outputs.
class MidiBusMappingTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelSignals::Create();
    catalogue.LoadDefaults();
    SetTextCatalogue(&catalogue);
    auto asio = std::make_unique<TestInterfaceList>();
    asio->entries = {{L"Card", {L"", L""}, {L"", L""}, {44100}, {}}};
    audio.SetLists(std::move(asio), std::make_unique<MmeDeviceList>(driver, AudioManager::StandardRates()));
  }
  void TearDown() override {
    project.reset();
    SetTextCatalogue(nullptr);
    ModelSignals::Destroy();
  }
  // The result is dereferenced without a check: the tests rely on GetDevicesFolder giving a folder
  // for a fresh project too.
  DatabaseObject& Devices() { return *project->GetDevicesFolder(token); }

  // Audio outputs of these layouts, as the audio builder makes them.
  void AddOutputs(const std::vector<ChannelLayout>& layouts) {
    auto* folder = new Folder();
    folder->SetName(token, L"Audio Outputs");
    folder->AttachChild(token, Devices(), nullptr);
    for (const ChannelLayout layout : layouts) {
      auto* map = new DeviceMap();
      map->SetName(token, L"Out");
      map->EnableAudio(token);
      // The maps may all start at output channel 0, as the bus test that uses them varies the
      // layouts alone.
      map->SetAudioOutputChannels(token, layout, 0);
      map->AttachChild(token, *folder, nullptr);
    }
  }
  // The names of an object's children, in order; "name[a,b]" for children
  // that have children of their own.
  static std::vector<std::wstring> Tree(const DatabaseObject& parent) {
    // This reads one level: to see the channels below a port, call it on the port itself.
    std::vector<std::wstring> names;
    for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling()) names.push_back(c->GetName());
    return names;
  }
  static const DatabaseObject* Child(const DatabaseObject& parent, const std::wstring& name) {
    for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling())
      if (c->GetName() == name) return c;
    return nullptr;
  }
  static std::vector<std::wstring> Numbered(const std::wstring& base) {
    std::vector<std::wstring> names;
    // Numbers below 10 get a zero in front, so the base MIDI In gives MIDI In | 01 up to MIDI In |
    // 16, one name per MIDI channel.
    for (int c = 1; c <= 16; ++c) names.push_back(base + (c < 10 ? L" | 0" : L" | ") + std::to_wstring(c));
    return names;
  }

  TextCatalogue catalogue;
  FakeWaveDriver driver;
  AudioManager audio;
  Owned<Project> project{new Project()};
};

}  // namespace

TEST_F(MidiBusMappingTest, ANewProjectGetsTheWholeDeviceTreeInOrder) {
  const std::vector<ConfiguredAudioInterface> card{{L"Card", Mask({0, 1}), Mask({0, 1})}};
  ASSERT_TRUE(DeviceSetBuilder::UpdateAudioInputMappings(*project, token, card, false, audio));
  ASSERT_TRUE(DeviceSetBuilder::UpdateAudioOutputMappings(*project, token, card, false, audio));
  InterfaceSettings settings;
  settings.midiInputs = {MidiInputEntry{L"Keys"}};
  settings.midiOutputs = {MidiOutputEntry{L"Synth"}};
  ASSERT_TRUE(DeviceSetBuilder::UpdateMidiInputMappings(*project, token, settings));
  ASSERT_TRUE(DeviceSetBuilder::UpdateMidiOutputMappings(*project, token, settings));
  // The busses take their layouts from the audio outputs made above, a stereo pair and two mono
  // channels. Bus 0 becomes Send 1 and Return 1.
  for (int bus = 0; bus < 4; ++bus) ASSERT_NE(DeviceSetBuilder::AddBusInstance(*project, token, bus), nullptr);

  // Children stand in the order in which the builders ran, with the parameter definition placed
  // ahead of the output folder.
  EXPECT_EQ(Tree(Devices()), (std::vector<std::wstring>{L"Audio Inputs", L"Audio Parameters", L"Audio Outputs",
                                                         L"MIDI Inputs", L"MIDI Outputs", L"Busses"}));
  EXPECT_EQ(Tree(*Child(Devices(), L"Audio Inputs")),
            (std::vector<std::wstring>{L"Audio In 1+2", L"Audio In 1", L"Audio In 2"}));
  EXPECT_EQ(Tree(*Child(Devices(), L"Audio Parameters")), (std::vector<std::wstring>{L"Level", L"Pan", L"Send"}));
  EXPECT_EQ(Tree(*Child(Devices(), L"Audio Outputs")),
            (std::vector<std::wstring>{L"Audio Out 1+2", L"Audio Out 1", L"Audio Out 2"}));

  const DatabaseObject& inputs = *Child(Devices(), L"MIDI Inputs");
  EXPECT_EQ(Tree(inputs), (std::vector<std::wstring>{L"MIDI In"}));
  // A lone port is called MIDI In instead of Keys, and its port name stays empty. Its 16 children
  // carry channels 0 to 15 under the names 01 to 16.
  const auto& port = static_cast<const DeviceMap&>(*inputs.GetFirstChild());
  EXPECT_TRUE(port.HasMidiInput());
  EXPECT_TRUE(port.GetMidiInputPort().empty());
  EXPECT_EQ(Tree(port), Numbered(L"MIDI In"));
  std::uint8_t channel = 0;
  for (DatabaseObject* c = port.GetFirstChild(); c != nullptr; c = c->NextSibling(), ++channel) {
    const auto& map = static_cast<const DeviceMap&>(*c);
    EXPECT_TRUE(map.HasMidiInput());
    EXPECT_EQ(map.GetInputChannel(), channel);
    EXPECT_FALSE(map.IsThru());
  }

  const DatabaseObject& outputs = *Child(Devices(), L"MIDI Outputs");
  // With a single output port the 16 channel mappings lie directly in the folder, behind the
  // definition they share.
  std::vector<std::wstring> outputNames = Numbered(L"MIDI Out");
  outputNames.insert(outputNames.begin(), L"Generic MIDI Definition");
  EXPECT_EQ(Tree(outputs), outputNames);
  auto* generic = static_cast<DeviceDefinition*>(outputs.GetFirstChild());
  Folder* parameters = generic->GetMidiParametersFolder(token);
  ASSERT_NE(parameters->GetFirstChild(), nullptr);
  std::vector<std::uint8_t> statuses;
  // Objects of other types in this folder are passed over. The kinds compared are MIDI status
  // bytes: pitch bend, program change and channel pressure.
  for (DatabaseObject* p = parameters->GetFirstChild(); p != nullptr; p = p->NextSibling())
    if (p->GetType() == ObjectType::Parameter) statuses.push_back(static_cast<Parameter*>(p)->GetKind());
  EXPECT_EQ(statuses, (std::vector<std::uint8_t>{0xE0, 0xC0, 0xD0}));
  // MIDI program numbers run from 0 to 127, hence 128 presets.
  EXPECT_EQ(Tree(*generic->CreateMidiProgramPresets(token, false)).size(), 128u);
  channel = 0;
  // The walk starts behind the definition, which is the first child, so that channel counts the
  // mappings alone.
  for (DatabaseObject* c = generic->NextSibling(); c != nullptr; c = c->NextSibling(), ++channel) {
    const auto& map = static_cast<const DeviceMap&>(*c);
    EXPECT_EQ(map.GetDeviceDefinition(), generic);
    EXPECT_TRUE(map.HasMidiOutput());
    EXPECT_TRUE(map.IsInstrument());
    EXPECT_EQ(map.GetOutputChannel(), channel);
    EXPECT_EQ(map.sysExVariable1, channel);
  }

  // Each bus adds three sends and then three returns, 4 x 6 = 24 names. Stereo needs no label
  // here, while mono is split into a left and a right mapping.
  std::vector<std::wstring> buses;
  for (const wchar_t* n : {L"1", L"2", L"3", L"4"}) {
    for (const wchar_t* kind : {L"Send ", L"Return "}) {
      buses.push_back(kind + std::wstring(n));
      buses.push_back(kind + std::wstring(n) + L" | Mono L");
      buses.push_back(kind + std::wstring(n) + L" | Mono R");
    }
  }
  EXPECT_EQ(Tree(*Child(Devices(), L"Busses")), buses);
}

TEST_F(MidiBusMappingTest, TwoPortsGiveAMappingOrAFolderPerPort) {
  InterfaceSettings settings;
  settings.midiInputs = {MidiInputEntry{L"Keys"}, MidiInputEntry{L"Pads"}};
  settings.midiOutputs = {MidiOutputEntry{L"Synth"}, MidiOutputEntry{L"Drums"}};
  ASSERT_TRUE(DeviceSetBuilder::UpdateMidiInputMappings(*project, token, settings));
  ASSERT_TRUE(DeviceSetBuilder::UpdateMidiOutputMappings(*project, token, settings));
  const DatabaseObject& inputs = *Child(Devices(), L"MIDI Inputs");
  // With two ports the mappings take the names from the settings, and the port name is filled in
  // on the port and on the channel mapping below it.
  EXPECT_EQ(Tree(inputs), (std::vector<std::wstring>{L"Keys", L"Pads"}));
  const auto& pads = static_cast<const DeviceMap&>(*Child(inputs, L"Pads"));
  EXPECT_EQ(pads.GetMidiInputPort(), L"Pads");
  EXPECT_EQ(Tree(pads), Numbered(L"Pads"));
  EXPECT_EQ(static_cast<const DeviceMap&>(*pads.GetFirstChild()).GetMidiInputPort(), L"Pads");
  const DatabaseObject& outputs = *Child(Devices(), L"MIDI Outputs");
  // Outputs gain a level here: a port's 16 mappings lie below an entry of its own, while the
  // definition stays in front and is still the one they refer to. Index 1 below is the place of
  // Drums among the ports.
  EXPECT_EQ(Tree(outputs), (std::vector<std::wstring>{L"Generic MIDI Definition", L"Synth", L"Drums"}));
  const DatabaseObject& drums = *Child(outputs, L"Drums");
  EXPECT_EQ(Tree(drums), Numbered(L"Drums"));
  const auto& first = static_cast<const DeviceMap&>(*drums.GetFirstChild());
  EXPECT_EQ(first.GetMidiOutputPort(), L"Drums");
  EXPECT_EQ(first.GetIndex(), 1);
  EXPECT_EQ(first.GetDeviceDefinition(), outputs.GetFirstChild());
}

TEST_F(MidiBusMappingTest, NoPortsMakeNothing) {
  const InterfaceSettings none;
  EXPECT_FALSE(DeviceSetBuilder::UpdateMidiInputMappings(*project, token, none));
  EXPECT_FALSE(DeviceSetBuilder::UpdateMidiOutputMappings(*project, token, none));
  // Devices() has to yield a folder even here, so the check is for children and not for null.
  EXPECT_EQ(Devices().GetFirstChild(), nullptr);
}

TEST_F(MidiBusMappingTest, BusNamesCarryTheirLayoutWhereItIsNeeded) {
  namespace cl = channel_layout;
  struct Case {
    std::vector<ChannelLayout> outputs;
    std::vector<std::wstring> sends;  // the returns are named alike
  };
  // A lone stereo layout needs no label, and a second stereo output adds nothing. Once 5.1 is
  // present, stereo is labelled too. Mono gives a left and a right mapping, and a bare count of 10
  // in the top byte becomes 10.0.
  const Case cases[] = {
      {{cl::kStereo}, {L"Send 1"}},
      {{cl::kStereo, cl::kStereo, cl::kMono}, {L"Send 1", L"Send 1 | Mono L", L"Send 1 | Mono R"}},
      {{cl::kStereo, cl::kSurround51, cl::kMono},
       {L"Send 1 | Stereo", L"Send 1 | 5.1", L"Send 1 | Mono L", L"Send 1 | Mono R"}},
      {{cl::kQuad, cl::kSurround50, cl::kSurround61, cl::kSurround71, ChannelLayout(10u << 24)},
       {L"Send 1 | 4.0", L"Send 1 | 5.0", L"Send 1 | 6.1", L"Send 1 | 7.1", L"Send 1 | 10.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sends.size());
    project.reset(new Project());
    AddOutputs(c.outputs);
    DeviceMap* first = DeviceSetBuilder::AddBusInstance(*project, token, 0);
    ASSERT_NE(first, nullptr);
    std::vector<std::wstring> expected = c.sends;
    // Cutting the first 4 characters removes the word Send, so Send 1 | 5.1 becomes Return 1 |
    // 5.1. Sends come before returns, and the builder hands back the first send.
    for (const std::wstring& send : c.sends) expected.push_back(L"Return" + send.substr(4));
    const DatabaseObject& busses = *Child(Devices(), L"Busses");
    EXPECT_EQ(Tree(busses), expected);
    EXPECT_EQ(first, busses.GetFirstChild());
    const DeviceMap* monoRight = nullptr;
    for (DatabaseObject* m = busses.GetFirstChild(); m != nullptr; m = m->NextSibling()) {
      const auto& map = static_cast<const DeviceMap&>(*m);
      EXPECT_TRUE(map.IsBus());
      EXPECT_EQ(map.GetIndex(), 0);
      if (map.GetName() == L"Send 1 | Mono R") monoRight = &map;
    }
    // Cases without a mono output have no such mapping and skip this check. Where it exists, it
    // starts at channel 1, the second channel, since channels count from 0.
    if (monoRight != nullptr) {
      EXPECT_EQ(monoRight->GetFirstOutputChannel(), 1);
    }
  }
}

TEST_F(MidiBusMappingTest, WithoutAudioOutputsTheBusFolderStaysEmpty) {
  // Null tells that no mapping was made, yet the Busses folder is created. The MIDI builders
  // differ: without ports they add no folder.
  EXPECT_EQ(DeviceSetBuilder::AddBusInstance(*project, token, 0), nullptr);
  const DatabaseObject* busses = Child(Devices(), L"Busses");
  ASSERT_NE(busses, nullptr);
  EXPECT_EQ(busses->GetFirstChild(), nullptr);
}
