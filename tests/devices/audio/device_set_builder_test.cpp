/*
 * Checks which device mappings DeviceSetBuilder creates from the configured interfaces and their
 * channel masks, and how it names them. The fixture supplies a project, a text catalogue and a
 * manager with one MME device per direction and two ASIO entries. A test sets the ASIO channel
 * names where it needs them, runs the builder and reads the mappings back from the project's
 * folder tree. The order expected within a folder is surround mappings, then stereo pairs, then
 * single channels. Two further tests cover layout names and the joining of two channel names
 * without a project.
 */
#include <gtest/gtest.h>

#include "core/catalogue/text_catalogue.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/channel_layout_names.h"
#include "devices/audio/device_set_builder.h"
#include "devices/audio/mme_device_list.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/objects/folder.h"
#include "model/objects/model_signals.h"
#include "model/project/project.h"
#include "tests/devices/audio/fake_wave_driver.h"
#include "tests/devices/audio/channel_mask_of.h"
#include "tests/devices/audio/test_interface_list.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

// A project and an audio manager with one MME device of each direction and
// an ASIO driver "Card" whose channels the test names.
class DeviceSetBuilderTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelSignals::Create();
    catalogue.LoadDefaults();
    SetTextCatalogue(&catalogue);
    driver.inputs = {FakeWaveDriver::Device{L"Line", 2, false, nullptr}};
    driver.outputs = {FakeWaveDriver::Device{L"Speakers", 2, false, nullptr}};
    auto asio = std::make_unique<TestInterfaceList>();
    card = asio.get();
    // The number of names is the number of channels: Card starts with none in either direction,
    // and Silent has one output but no input.
    card->entries = {{L"Card", {}, {}, {44100}, {}}, {L"Silent", {}, {L"X"}, {}, {}}};
    audio.SetLists(std::move(asio), std::make_unique<MmeDeviceList>(driver, AudioManager::StandardRates()));
  }
  void TearDown() override {
    // The project is freed here, while the catalogue and the signals still exist. Left to the
    // member destructor it would go after Destroy.
    project.reset();
    SetTextCatalogue(nullptr);
    ModelSignals::Destroy();
  }
  // This writes to the entries without PublishDetails, so it belongs before a test's first builder
  // run.
  void CardInputs(std::vector<std::wstring> names) { card->entries[0].inputNames = std::move(names); }

  struct Made {
    std::wstring name;
    ChannelLayout layout;
    std::int32_t first;
    friend bool operator==(const Made&, const Made&) = default;
  };
  // The mappings of the folder with that name, in order.
  std::vector<Made> MappingsIn(const std::wstring& folderName, bool input) {
    std::vector<Made> made;
    // FindDevicesFolder gives null in a project without devices and the result is used unchecked,
    // so this helper follows a builder run that is expected to succeed. It reads the first folder
    // of that name and takes its children for device maps; without such a folder the result is
    // empty.
    DatabaseObject* devices = project->FindDevicesFolder();
    for (DatabaseObject* o = devices->FindFirst(ObjectType::Folder); o != nullptr; o = DatabaseObject::FindNext(devices, o)) {
      if (o->GetName() != folderName) continue;
      for (DatabaseObject* c = o->GetFirstChild(); c != nullptr; c = c->NextSibling()) {
        auto* map = static_cast<DeviceMap*>(c);
        EXPECT_TRUE(map->UsesAudioInterface() || map->HasAudioChannels());
        EXPECT_EQ(map->GetKind(), DeviceMapKind::Interface);
        EXPECT_EQ(map->GetIndex(), -1);
        made.push_back(input ? Made{map->GetName(), map->GetInputLayout(), map->GetFirstInputChannel()}
                             : Made{map->GetName(), map->GetOutputLayout(), map->GetFirstOutputChannel()});
      }
      break;
    }
    return made;
  }
  bool Inputs(std::vector<ConfiguredAudioInterface> interfaces, bool surround) {
    return DeviceSetBuilder::UpdateAudioInputMappings(*project, token, interfaces, surround, audio);
  }

  TextCatalogue catalogue;
  FakeWaveDriver driver;
  AudioManager audio;
  TestInterfaceList* card = nullptr;
  Owned<Project> project{new Project()};
};

constexpr ChannelLayout kMono = 0x01000000;
constexpr ChannelLayout kStereo = 0x02000003;

}  // namespace

// The top byte is the channel count, and a count alone gives a plain name: 0x0A000000 is 10.0,
// with 0x01000000 as the exception, Mono. A count with an unlisted set of low bits, such as
// 0x02000005, gives an empty name, and so does 0.
TEST(ChannelLayoutName, NamesTheKnownLayoutsAndPlainChannelCounts) {
  const std::pair<ChannelLayout, const wchar_t*> cases[] = {
      {0x01000000, L"Mono"},         {0x02000003, L"Stereo"},       {0x03000007, L"LCR"},
      {0x04000033, L"Quad Surround (4.0)"}, {0x05000037, L"5.0 Surround"}, {0x0600003F, L"5.1 Surround"},
      {0x0700013F, L"6.1 Surround"}, {0x080000FF, L"7.1 Surround"}, {0x0A000000, L"10.0"},
      {0x02000000, L"2.0"},          {0x02000005, L""},             {0, L""}};
  for (const auto& [layout, name] : cases) EXPECT_EQ(ChannelLayoutName(layout), name) << std::hex << layout;
}

// The shared prefix or suffix is written once and the differing parts are joined by a plus: In 1
// and In 2 give In 1+2. Equal names stay single, and an empty second name leaves the first. Where
// the first name is itself the prefix, the rest of the second is still appended, as in Ab+c.
TEST(DeviceSetBuilderPairName, JoinsByCommonPrefixOrSuffix) {
  const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
      {L"L Main", L"R Main", L"L+R Main"}, {L"In 1", L"In 2", L"In 1+2"}, {L"Mic", L"Mic", L"Mic"},
      {L"Left", L"", L"Left"},             {L"Ab", L"Abc", L"Ab+c"}};
  for (const auto& [a, b, joined] : cases) EXPECT_EQ(DeviceSetBuilder::PairName(a, b), joined);
}

TEST_F(DeviceSetBuilderTest, TwoMmeInputsGiveAPairAndTwoMonoMappings) {
  // The unknown interface is passed over. Names count from 1 and channels from 0, so Audio In 2 is
  // channel 1. Two channels are too few for surround, even though it is asked for.
  ASSERT_TRUE(Inputs({{L"Nowhere", {}, {}}, {L"Line [Input]", Mask({0, 1}), {}}}, true));
  EXPECT_EQ(MappingsIn(L"Audio Inputs", true),
            (std::vector<Made>{{L"Audio In 1+2", kStereo, 0}, {L"Audio In 1", kMono, 0}, {L"Audio In 2", kMono, 1}}));
}

TEST_F(DeviceSetBuilderTest, SurroundRunsStartAtTheFirstRunOfSixOrMore) {
  CardInputs(std::vector<std::wstring>(16, L""));
  struct Case {
    std::vector<std::int32_t> selected;
    std::vector<Made> surround;
  };
  // A run of 8 gives 5.1 and 7.1, and a run of 10 adds 10.0, each from the run's first channel. In
  // the third case channels 0 to 4 are one short of six, so surround starts at channel 6.
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7}, {{L"Audio In | 5.1", 0x0600003F, 0}, {L"Audio In | 7.1", 0x080000FF, 0}}},
      {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       {{L"Audio In | 5.1", 0x0600003F, 2}, {L"Audio In | 7.1", 0x080000FF, 2}, {L"Audio In | 10.0", 0x0A000000, 2}}},
      {{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}, {{L"Audio In | 5.1", 0x0600003F, 6}}},
      {{0, 1, 2, 3, 4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected.size());
    project.reset(new Project());
    ChannelMask mask;
    for (auto ch : c.selected) mask.Set(ch);
    ASSERT_TRUE(Inputs({{L"Card", mask, {}}}, true));
    auto made = MappingsIn(L"Audio Inputs", true);
    // Keeps the surround mappings and the first stereo pair. A surplus surround mapping would take
    // the pair's place and fail the comparison, while min stops resize from padding a list that is
    // too short. For a selection from channel 2 the expected pair is Audio In 3+4.
    made.resize(std::min(made.size(), c.surround.size() + 1));
    auto expected = c.surround;
    expected.push_back({L"Audio In " + std::to_wstring(c.selected[0] + 1) + L"+" + std::to_wstring(c.selected[0] + 2),
                        kStereo, c.selected[0]});
    EXPECT_EQ(made, expected);
  }
  project.reset(new Project());
  ASSERT_TRUE(Inputs({{L"Card", Mask({0, 1, 2, 3, 4, 5, 6, 7}), {}}}, false));
  EXPECT_EQ(MappingsIn(L"Audio Inputs", true).front().name, L"Audio In 1+2");
}

TEST_F(DeviceSetBuilderTest, DriverChannelNamesNameMappingsOfMoreThanTwoChannels) {
  CardInputs({L"L Main", L"R Main", L"Mic", L"Mic", L"", L"In 6"});
  // Channel 4 has no name, so its pair becomes Audio In 5+6 even though channel 5 is called In 6.
  // Mic appears three times: equal names are kept, and layout and first channel tell the mappings
  // apart.
  ASSERT_TRUE(Inputs({{L"Card", Mask({0, 1, 2, 3, 4, 5}), {}}}, false));
  EXPECT_EQ(MappingsIn(L"Audio Inputs", true),
            (std::vector<Made>{{L"L+R Main", kStereo, 0},
                               {L"Mic", kStereo, 2},
                               {L"Audio In 5+6", kStereo, 4},
                               {L"L Main", kMono, 0},
                               {L"R Main", kMono, 1},
                               {L"Mic", kMono, 2},
                               {L"Mic", kMono, 3},
                               {L"Audio In 5", kMono, 4},
                               {L"In 6", kMono, 5}}));
}

TEST_F(DeviceSetBuilderTest, GapsInTheMaskGivePairsOnlyOfNeighbours) {
  CardInputs(std::vector<std::wstring>(4, L""));
  // Channel 3 has no neighbour in the mask and gets just a single mapping. It is called Audio In 4
  // after its channel number, not after its third place in the selection.
  ASSERT_TRUE(Inputs({{L"Card", Mask({0, 1, 3}), {}}}, false));
  EXPECT_EQ(MappingsIn(L"Audio Inputs", true),
            (std::vector<Made>{{L"Audio In 1+2", kStereo, 0}, {L"Audio In 1", kMono, 0}, {L"Audio In 2", kMono, 1},
                               {L"Audio In 4", kMono, 3}}));
}

TEST_F(DeviceSetBuilderTest, AsioNameWithoutInputsIsNotLookedUpAgainAndNothingIsMade) {
  EXPECT_FALSE(Inputs({{L"Silent", Mask({0}), {}}, {L"Speakers [Output]", Mask({0}), {}}}, false));
  // When nothing can be mapped, not even the devices folder is created.
  EXPECT_EQ(project->FindDevicesFolder(), nullptr);
  // The ASIO name ends the search for its own entry only: a later MME input counts.
  EXPECT_TRUE(Inputs({{L"Silent", Mask({0}), {}}, {L"Line [Input]", Mask({1}), {}}}, false));
  EXPECT_EQ(MappingsIn(L"Audio Inputs", true), (std::vector<Made>{{L"Audio In 2", kMono, 1}}));
}

TEST_F(DeviceSetBuilderTest, OutputsGetTheParameterDefinitionAndReuseTheirFolder) {
  const std::vector<ConfiguredAudioInterface> interfaces{{L"Speakers [Output]", {}, Mask({0, 1})}};
  ASSERT_TRUE(DeviceSetBuilder::UpdateAudioOutputMappings(*project, token, interfaces, true, audio));
  // The second run finds the folder and adds three more mappings and a definition. The entries
  // made[0] to made[2] are therefore the first run's, and the first mapping refers to the first
  // definition.
  ASSERT_TRUE(DeviceSetBuilder::UpdateAudioOutputMappings(*project, token, interfaces, true, audio));
  DatabaseObject* devices = project->FindDevicesFolder();
  int folders = 0, definitions = 0;
  for (DatabaseObject* c = devices->GetFirstChild(); c != nullptr; c = c->NextSibling()) {
    folders += c->GetType() == ObjectType::Folder;
    definitions += c->GetType() == ObjectType::DeviceDefinition;
  }
  EXPECT_EQ(folders, 1);
  EXPECT_EQ(definitions, 2);  // one per run, as every run appends a full set
  auto* definition = static_cast<DeviceDefinition*>(devices->FindFirst(ObjectType::DeviceDefinition));
  EXPECT_EQ(definition->GetName(), L"Audio Parameters");
  std::vector<std::pair<std::wstring, std::uint8_t>> parameters;
  for (DatabaseObject* p = definition->GetFirstChild(); p != nullptr; p = p->NextSibling())
    parameters.push_back({p->GetName(), static_cast<Parameter*>(p)->GetKind()});
  EXPECT_EQ(parameters, (std::vector<std::pair<std::wstring, std::uint8_t>>{{L"Level", 4}, {L"Pan", 5}, {L"Send", 6}}));
  const auto made = MappingsIn(L"Audio Outputs", false);
  ASSERT_EQ(made.size(), 6u);
  EXPECT_EQ(made[0], (Made{L"Audio Out 1+2", kStereo, 0}));
  EXPECT_EQ(made[2], (Made{L"Audio Out 2", kMono, 1}));
  auto* first = static_cast<DeviceMap*>(devices->FindFirst(ObjectType::DeviceMap));
  EXPECT_EQ(first->GetDeviceDefinition(), definition);
  EXPECT_FALSE(DeviceSetBuilder::UpdateAudioOutputMappings(*project, token, {{L"Line [Input]", {}, Mask({0})}}, false, audio));
}
