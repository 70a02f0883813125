#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "devices/rewire/rewire_mappings.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/objects/model_signals.h"
#include "model/project/project.h"
#include "tests/devices/rewire/rewire_test_engine.h"
#include "tests/support/model_fixtures.h"

namespace {

class ReWireMappingsTest : public tarvik_test::ModelTest {
 protected:
  void SetUp() override {
    ModelSignals::Create();
    catalogue.LoadDefaults();
    SetTextCatalogue(&catalogue);
  }
  void TearDown() override {
    project.reset();
    SetTextCatalogue(nullptr);
    ModelSignals::Destroy();
  }
  struct Made {
    std::wstring name;
    ChannelLayout layout;
    std::int32_t first;
    std::wstring device;
    friend bool operator==(const Made&, const Made&) = default;
  };
  static std::vector<Made> MappingsIn(const DatabaseObject& folder) {
    std::vector<Made> made;
    for (DatabaseObject* c = folder.GetFirstChild(); c != nullptr; c = c->NextSibling()) {
      const auto& map = static_cast<const DeviceMap&>(*c);
      EXPECT_EQ(map.GetKind(), DeviceMapKind::ReWire);
      made.push_back({map.GetName(), map.GetInputLayout(), map.GetFirstInputChannel(), map.GetDevicePath()});
    }
    return made;
  }
  static std::vector<std::wstring> Names(const DatabaseObject& folder) {
    std::vector<std::wstring> names;
    for (DatabaseObject* c = folder.GetFirstChild(); c != nullptr; c = c->NextSibling()) names.push_back(c->GetName());
    return names;
  }

  struct Midi {
    std::wstring name;
    std::uint8_t bus, channel;
    bool instrument;
    friend bool operator==(const Midi&, const Midi&) = default;
  };
  static std::vector<Midi> MidiIn(const DatabaseObject& folder) {
    std::vector<Midi> made;
    for (DatabaseObject* c = folder.GetFirstChild(); c != nullptr; c = c->NextSibling()) {
      const auto& map = static_cast<const DeviceMap&>(*c);
      EXPECT_EQ(map.GetDevicePath(), L"Tone A");
      made.push_back({map.GetName(), map.GetReWireBus(), map.GetOutputChannel(), map.IsInstrument()});
    }
    return made;
  }

  TextCatalogue catalogue;
  ReWireTestEngine engine;
  tarvik_test::Owned<Project> project{new Project()};
};

}  // namespace

TEST(ReWirePairName, JoinsTheSecondNameAfterTheirCommonPrefix) {
  const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
      {L"Mix L", L"Mix R", L"Mix L+R"}, {L"Out10", L"Out11", L"Out10+Out11"}, {L"Bus 1", L"Bus 2", L"Bus 1+2"},
      {L"Same", L"Same", L"Same+Same"}, {L"Left", L"", L"Left"}};
  for (const auto& [a, b, joined] : cases) EXPECT_EQ(DeviceSetBuilder::ReWirePairName(a, b), joined) << a;
}

TEST_F(ReWireMappingsTest, EveryDeviceBecomesAFolderOfChannelMappingsOnce) {
  auto host = engine.OpenHost();
  std::wstring report;
  EXPECT_EQ(DeviceSetBuilder::UpdateReWireMappings(*project, token, host.get(), &report), 2);
  EXPECT_EQ(report, L"\nTone A\nTone B");
  const DatabaseObject* reWire = project->FindReWireFolder();
  ASSERT_NE(reWire, nullptr);
  EXPECT_EQ(reWire->GetParent(), project->GetDevicesFolder(token));
  EXPECT_EQ(Names(*reWire), (std::vector<std::wstring>{L"Tone A", L"Tone B"}));
  EXPECT_EQ(MappingsIn(*reWire->GetFirstChild()),
            (std::vector<Made>{{L"Mix L+R", kLayoutStereo, 0, L"Tone A"},
                               {L"Mix 3", kLayoutMono, 2, L"Tone A"},
                               {L"Mix 4", kLayoutMono, 3, L"Tone A"}}));
  EXPECT_EQ(MappingsIn(*reWire->GetFirstChild()->NextSibling()),
            (std::vector<Made>{{L"Out 1+2", kLayoutStereo, 0, L"Tone B"}}));

  report.clear();
  EXPECT_EQ(DeviceSetBuilder::UpdateReWireMappings(*project, token, host.get(), &report), 0);
  EXPECT_EQ(report, L"");
  EXPECT_EQ(Names(*reWire).size(), 2u);
  EXPECT_EQ(MappingsIn(*reWire->GetFirstChild()).size(), 3u);
}

TEST_F(ReWireMappingsTest, OnlyMissingDevicesAreImportedAndAPairNeedsItsSecondChannel) {
  engine.State().devices[1].channels = 3;
  engine.State().devices[1].stereoPairBits[0] = 0x2;  // channels 2 and 3, but there is no 3
  auto host = engine.OpenHost();
  auto* reWire = new Folder();
  reWire->SetName(token, L"ReWire");
  reWire->AttachChild(token, *project->GetDevicesFolder(token), nullptr);
  auto* present = new Folder();
  present->SetName(token, L"Tone A");
  present->AttachChild(token, *reWire, nullptr);
  EXPECT_EQ(DeviceSetBuilder::UpdateReWireMappings(*project, token, host.get(), nullptr), 1);
  EXPECT_EQ(present->GetFirstChild(), nullptr);
  EXPECT_EQ(MappingsIn(*present->NextSibling()),
            (std::vector<Made>{{L"Out 1", kLayoutMono, 0, L"Tone B"},
                               {L"Out 2", kLayoutMono, 1, L"Tone B"},
                               {L"Out 3", kLayoutMono, 2, L"Tone B"}}));
}

TEST_F(ReWireMappingsTest, NoHostOrNoDevicesImportNothing) {
  EXPECT_EQ(DeviceSetBuilder::UpdateReWireMappings(*project, token, nullptr, nullptr), 0);
  engine.State().deviceCount = 0;
  auto host = engine.OpenHost();
  EXPECT_EQ(DeviceSetBuilder::UpdateReWireMappings(*project, token, host.get(), nullptr), 0);
  EXPECT_EQ(project->FindReWireFolder(), nullptr);
}

TEST_F(ReWireMappingsTest, EventChannelsGetMidiMappingsOnADefinitionOfTheirOwn) {
  auto host = engine.OpenHost();
  ASSERT_TRUE(host->OpenDevice(0));
  DeviceSetBuilder::UpdateReWireMappings(*project, token, host.get(), nullptr);
  DeviceSetBuilder::UpdateReWireMidiMappings(*project, token, host.get());
  DeviceSetBuilder::UpdateReWireMidiMappings(*project, token, host.get());  // nothing more the second time
  const DatabaseObject& toneA = *project->FindReWireFolder()->GetFirstChild();
  EXPECT_EQ(Names(toneA), (std::vector<std::wstring>{L"Mix L+R", L"Mix 3", L"Mix 4", L"Tone A", L"MIDI"}));
  const DatabaseObject& midi = *toneA.GetFirstChild()->NextSibling()->NextSibling()->NextSibling()->NextSibling();
  EXPECT_EQ(MidiIn(midi), (std::vector<Midi>{{L"Synth 1", 0, 0, true}, {L"Synth 2", 0, 1, true}, {L"Drums", 2, 9, false}}));
  auto& definition = static_cast<DeviceDefinition&>(*toneA.GetFirstChild()->NextSibling()->NextSibling()->NextSibling());
  EXPECT_EQ(static_cast<const DeviceMap&>(*midi.GetFirstChild()).GetDeviceDefinition(), &definition);
  const std::vector<std::wstring> parameters = Names(*definition.GetMidiParametersFolder(token));
  ASSERT_EQ(parameters.size(), 123u);
  EXPECT_EQ(parameters[3], L"CC 0");
  EXPECT_EQ(parameters.back(), L"CC 119");
  EXPECT_EQ(Names(*project->FindReWireFolder()->GetFirstChild()->NextSibling()).size(), 1u);  // Tone B is closed
}

TEST_F(ReWireMappingsTest, ExistingMidiMappingsAreRenamedAndNewOnesSortedInBesideThem) {
  auto host = engine.OpenHost();
  ASSERT_TRUE(host->OpenDevice(0));
  DeviceSetBuilder::UpdateReWireMappings(*project, token, host.get(), nullptr);
  DatabaseObject& toneA = *project->FindReWireFolder()->GetFirstChild();
  auto* mine = new Folder();
  mine->SetName(token, L"Mine");
  mine->AttachChild(token, toneA, nullptr);
  auto* drums = new DeviceMap();
  drums->SetName(token, L"Old drums");
  drums->SetReWireDevice(token, L"Tone A");
  drums->StoreReWireBus(2);
  drums->SetMidiOutputChannel(token, 9);
  drums->SetInstrument(token, true);
  drums->AttachChild(token, *mine, nullptr);
  DeviceSetBuilder::UpdateReWireMidiMappings(*project, token, host.get());
  EXPECT_EQ(Names(toneA), (std::vector<std::wstring>{L"Mix L+R", L"Mix 3", L"Mix 4", L"Mine"}));
  EXPECT_EQ(MidiIn(*mine), (std::vector<Midi>{{L"Synth 1", 0, 0, true}, {L"Synth 2", 0, 1, true}, {L"Drums", 2, 9, false}}));
}

TEST(ReWireHostCreation, TheSettingSwitchesTheHostOff) {
  EXPECT_EQ(ReWireHost::Create(false), nullptr);
  EXPECT_EQ(ReWireHost::Current(), nullptr);
  auto host = ReWireHost::Create(true);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(ReWireHost::Current(), host.get());
  EXPECT_FALSE(host->IsOpen());
  host.reset();
  EXPECT_EQ(ReWireHost::Current(), nullptr);
}
