#include "app/plugins/plugin_device_definition.h"

#include <gtest/gtest.h>

#include "app/plugins/plugin_io_configuration.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "tests/app/plugins/fake_plugin_device.h"

using tarvik_test::FakePluginDevice;
using tarvik_test::Owned;
using Io = PluginIoConfiguration;

namespace {


class PluginDefinitionTest : public tarvik_test::PluginModelTest {
 protected:
  bool Build(FakePluginDevice& device, bool surround = false, bool numberDuplicates = false) {
    PluginDefinitionOptions options;
    options.surroundVariants = surround;
    options.numberDuplicates = numberDuplicates;
    return BuildPluginDeviceDefinition(token, device, device.GetUniqueId(), options, folder, &view);
  }
  const DeviceMap& Map(const DatabaseObject& parent, const std::wstring& name) {
    const DatabaseObject* map = tarvik_test::ChildNamed(parent, name);
    EXPECT_NE(map, nullptr) << name;
    return static_cast<const DeviceMap&>(*map);
  }

  Owned<Project> project{new Project()};
  DatabaseObject& folder = *project->GetDevicesFolder(token);
  int view = 0;
};

}  // namespace

TEST_F(PluginDefinitionTest, StereoEffectGetsProductAndProductMono) {
  FakePluginDevice device(2, 2);
  device.accepts = [](ChannelLayout, ChannelLayout) { return true; };
  ASSERT_TRUE(Build(device));
  EXPECT_EQ(tarvik_test::ChildNamesOfType(folder, ObjectType::DeviceDefinition), (std::vector<std::wstring>{L"Vendor - Product"}));
  EXPECT_EQ(tarvik_test::ChildNamesOfType(folder, ObjectType::DeviceMap), (std::vector<std::wstring>{L"Product | Mono", L"Product"}));
  // Mono and Mono In are tested (the stereo pair is a natural fit); Mono Out
  // has more input than output channels and is never tested.
  using Test = std::pair<ChannelLayout, ChannelLayout>;
  EXPECT_EQ(device.tested, (std::vector<Test>{{Io::kMono, Io::kMono}, {Io::kMono, Io::kStereo}}));
  EXPECT_FALSE(device.resumed);

  const DeviceMap& stereo = Map(folder, L"Product");
  EXPECT_EQ(stereo.GetKind(), DeviceMapKind::PluginFile);
  EXPECT_EQ(stereo.GetPluginId(), device.uniqueId);
  EXPECT_EQ(stereo.GetIndex(), -1);
  EXPECT_EQ(stereo.GetInputLayout(), Io::kStereo);
  EXPECT_EQ(stereo.GetOutputLayout(), Io::kStereo);
  EXPECT_TRUE(stereo.IsSelected(&view));
  EXPECT_EQ(stereo.GetDeviceDefinition(), folder.GetFirstChild());
  EXPECT_EQ(tarvik_test::ChildNamed(folder, L"Product #1"), nullptr);
}

TEST_F(PluginDefinitionTest, MonoInstrumentGetsProductMono) {
  FakePluginDevice device(0, 1);
  device.Instrument();
  ASSERT_TRUE(Build(device));
  EXPECT_EQ(tarvik_test::ChildNamesOfType(folder, ObjectType::DeviceMap), (std::vector<std::wstring>{L"Product | Mono"}));
  const DeviceMap& mono = Map(folder, L"Product | Mono");
  EXPECT_EQ(mono.GetInputLayout(), Io::kMono);
  EXPECT_EQ(mono.GetOutputLayout(), Io::kNone);
  EXPECT_TRUE(mono.IsInstrument());
}

TEST_F(PluginDefinitionTest, SixteenChannelInstrumentGetsAFolderWithAMappingPerChannel) {
  FakePluginDevice device(0, 2);
  device.Instrument(16);
  ASSERT_TRUE(Build(device));
  EXPECT_EQ(tarvik_test::ChildNamesOfType(folder, ObjectType::DeviceMap), (std::vector<std::wstring>{L"Product"}));
  const DatabaseObject* numbered = tarvik_test::ChildNamed(folder, L"Product #1");
  ASSERT_NE(numbered, nullptr);
  std::vector<std::wstring> expected{L"Product #1"};
  for (int c = 1; c <= 16; ++c) expected.push_back(L"Product #1 MIDI " + std::wstring(c < 10 ? L"0" : L"") + std::to_wstring(c));
  EXPECT_EQ(tarvik_test::ChildNamesOfType(*numbered, ObjectType::DeviceMap), expected);
  const DeviceMap& channel3 = Map(*numbered, L"Product #1 MIDI 03");
  EXPECT_TRUE(channel3.FiltersOnChannel());
  EXPECT_EQ(channel3.GetInputChannel(), 2);
  EXPECT_FALSE(channel3.IsThru());
  EXPECT_EQ(channel3.GetOutputChannel(), 2);
  EXPECT_EQ(channel3.GetIndex(), 0);

  // The definition: its local bank, 128 general programs (no list of its
  // own), and an instrument's MIDI parameters with all controllers.
  auto& definition = static_cast<DeviceDefinition&>(*folder.GetFirstChild());
  EXPECT_EQ(definition.CreateMidiProgramPresets(token, false)->GetChildCount(), 128);
  DatabaseObject& midi = *definition.GetMidiParametersFolder(token);
  EXPECT_EQ(midi.GetChildCount(), 4);
  EXPECT_EQ(midi.GetLastChild()->GetChildCount(), 128);
}

TEST_F(PluginDefinitionTest, SecondImportReusesTheDefinitionAndNumbersTheFolder) {
  FakePluginDevice device(0, 2);
  device.Instrument(16);
  ASSERT_TRUE(Build(device, false, true));
  ASSERT_TRUE(Build(device, false, true));
  EXPECT_EQ(tarvik_test::ChildNamesOfType(folder, ObjectType::DeviceDefinition).size(), 1u);
  const DatabaseObject* second = tarvik_test::ChildNamed(folder, L"Product #2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Map(*second, L"Product #2 MIDI 16").GetIndex(), 1);
  for (DatabaseObject* c = folder.GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetType() == ObjectType::DeviceMap) EXPECT_EQ(static_cast<DeviceMap*>(c)->GetIndex(), -1);
}

TEST_F(PluginDefinitionTest, ProductNameFromALongerFileName) {
  struct Case {
    const wchar_t* product;
    const wchar_t* path;
    const wchar_t* mapping;
  };
  const Case cases[] = {
      {L"Product", L"C:\\P\\Product VST_x64.dll", L"Product"},
      {L"Synth", L"C:\\P\\Synth Pro vst_X86.DLL", L"Synth Pro"},
      {L"Synth", L"C:\\P\\Synth Deluxe.dll", L"Synth Deluxe"},
      {L"Synth", L"C:\\P\\synth Deluxe.dll", L"Synth"},  // case differs: the product name stays
      {L"Synth", L"C:\\P\\Synth.dll", L"Synth"},  // only the extension longer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Owned<Project> own(new Project());
    FakePluginDevice device(0, 2);
    device.Instrument().Names(L"", c.product, c.path);
    PluginDefinitionOptions options;
    ASSERT_TRUE(BuildPluginDeviceDefinition(token, device, 1, options, *own->GetDevicesFolder(token), nullptr));
    EXPECT_EQ(tarvik_test::ChildNamesOfType(*own->GetDevicesFolder(token), ObjectType::DeviceMap),
              std::vector<std::wstring>{c.mapping});
    EXPECT_EQ(tarvik_test::ChildNamesOfType(*own->GetDevicesFolder(token), ObjectType::DeviceDefinition),
              std::vector<std::wstring>{c.mapping});
  }
}

TEST_F(PluginDefinitionTest, SideChainGetsMainAndSideInputMappings) {
  FakePluginDevice device(4, 2);
  ASSERT_TRUE(Build(device));
  const DatabaseObject* numbered = tarvik_test::ChildNamed(folder, L"Product #1");
  ASSERT_NE(numbered, nullptr);
  const DeviceMap& side = Map(*numbered, L"Product #1 Side In");
  EXPECT_EQ(side.GetOutputLayout(), Io::kStereo);
  EXPECT_EQ(side.GetFirstOutputChannel(), 2);
  const DeviceMap& main = Map(*numbered, L"Product #1");
  EXPECT_EQ(main.GetOutputLayout(), Io::kStereo);
  EXPECT_EQ(main.GetFirstOutputChannel(), 0);
}

TEST_F(PluginDefinitionTest, PinModeNamesEachPin) {
  // Six outputs: a stereo pair, two mono pins and a stereo pair.
  FakePluginDevice device(0, 6);
  device.Instrument();
  device.monoOutputs = {2, 3};
  ASSERT_TRUE(Build(device));
  const DatabaseObject* numbered = tarvik_test::ChildNamed(folder, L"Product #1");
  ASSERT_NE(numbered, nullptr);
  // The table mapping without input whose output equals the first pin's
  // (stereo) is left out of the folder.
  std::vector<std::wstring> expected{L"Product #1 Out 1+2", L"Product #1 Out 3", L"Product #1 Out 4",
                                     L"Product #1 Out 5+6"};
  std::vector<std::wstring> names = tarvik_test::ChildNamesOfType(*numbered, ObjectType::DeviceMap);
  names.resize(4);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(Map(*numbered, L"Product #1 Out 5+6").GetFirstInputChannel(), 4);
  EXPECT_EQ(tarvik_test::ChildNamesOfType(folder, ObjectType::DeviceMap), (std::vector<std::wstring>{L"Product"}));
}

TEST_F(PluginDefinitionTest, DefinitionHoldsProgramsAndNamedParameters) {
  FakePluginDevice device(2, 2);
  device.programs = {L"A", L"B", L"C"};
  device.parameters = {L"Gain", L"", L"Tone"};
  ASSERT_TRUE(Build(device));
  auto& definition = static_cast<DeviceDefinition&>(*folder.GetFirstChild());
  const DatabaseObject& bank = *definition.GetLibraryFolder(token)->GetFirstChild();
  EXPECT_EQ(bank.GetName(), L"Local Bank");
  EXPECT_EQ(static_cast<const Preset&>(bank).GetKind(), preset_kind::kLocalBank);
  EXPECT_EQ(tarvik_test::ChildNamesOfType(bank, ObjectType::Preset),
            (std::vector<std::wstring>{L"Program 1", L"Program 2", L"Program 3"}));
  const DatabaseObject* parameters = tarvik_test::ChildNamed(definition, L"VST Parameters");
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(tarvik_test::ChildNamesOfType(*parameters, ObjectType::Parameter), (std::vector<std::wstring>{L"Gain", L"Tone"}));
  const auto& tone = static_cast<const Parameter&>(*parameters->GetLastChild());
  EXPECT_EQ(tone.GetPluginParameterIndex(), 2);
  EXPECT_TRUE(tone.IsPluginParameter());
}

TEST_F(PluginDefinitionTest, NothingIsLeftWhenNoConfigurationFits) {
  struct Case {
    const char* what;
    std::int32_t ins, outs;
    bool surroundEffect, surround;
  };
  const Case cases[] = {
      {"no pins", 0, 0, false, false},
      {"surround effect without surround variants", 6, 6, true, false},
      {"surround only, every test refused", 2, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePluginDevice device(c.ins, c.outs);
    if (c.surroundEffect) device.SurroundEffect();
    PluginDefinitionOptions options;
    options.stereoVariants = !c.surround;
    options.surroundVariants = c.surround;
    EXPECT_FALSE(BuildPluginDeviceDefinition(token, device, 1, options, folder, &view));
    EXPECT_EQ(folder.GetChildCount(), 0);
  }
}

TEST_F(PluginDefinitionTest, SurroundEffectTestsOnlyWideEntriesAndKeepsTheAccepted) {
  FakePluginDevice device(6, 6);
  device.SurroundEffect();
  device.accepts = [](ChannelLayout in, ChannelLayout out) { return in == Io::k51 && out == Io::k51; };
  ASSERT_TRUE(Build(device, true));
  for (const auto& [in, out] : device.tested) EXPECT_TRUE(LayoutChannels(in) > 2 || LayoutChannels(out) > 2);
  EXPECT_EQ(tarvik_test::ChildNamesOfType(folder, ObjectType::DeviceMap), (std::vector<std::wstring>{L"Product | 5.1"}));
}

TEST_F(PluginDefinitionTest, FolderOutsideAProjectGetsNothing) {
  Owned<Folder> loose(new Folder());
  FakePluginDevice device(2, 2);
  EXPECT_FALSE(BuildPluginDeviceDefinition(token, device, 1, PluginDefinitionOptions{}, *loose, nullptr));
  EXPECT_EQ(loose->GetChildCount(), 0);
}

TEST(PluginImportFailure, TextsForOneSomeAndAllFiles) {
  struct Case {
    std::int32_t failures, files, x86;
    const wchar_t* text;
  };
  const Case cases[] = {
      {1, 1, 0, L"Could not open plugin 'A.dll'."},
      {1, 3, 1, L"Could not open plugin 'A.dll'.\n\nThe plugin is not x64 compatible."},
      {2, 3, 0, L"Could not open 2 out of 3 plugins."},
      {3, 3, 3, L"Could not open any of the 3 plugins.\n\nThe plugins are not x64 compatible."},
      {3, 4, 1, L"Could not open 3 out of 4 plugins.\n\nOne of the plugins is not x64 compatible."},
      {3, 3, 2, L"Could not open any of the 3 plugins.\n\n2 of the plugins are not x64 compatible."},
  };
  for (const Case& c : cases) EXPECT_EQ(PluginImportFailureText(c.failures, c.files, c.x86, L"A.dll"), c.text);
}
