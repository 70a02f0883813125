#include "app/plugins/program_presets.h"

#include <gtest/gtest.h>

#include "model/devices/device_definition.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "tests/app/plugins/fake_plugin_device.h"
#include "tests/support/model_fixtures.h"

using tarvik_test::FakeMidiProgram;
using tarvik_test::FakePluginDevice;
using tarvik_test::Owned;

namespace {

std::vector<std::wstring> ProgramPresetChildNames(const DatabaseObject& parent) {
  std::vector<std::wstring> names;
  for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling()) names.push_back(c->GetName());
  return names;
}

const Preset& ProgramPresetAt(const DatabaseObject& parent, int index) {
  DatabaseObject* c = parent.GetFirstChild();
  while (index-- > 0) c = c->NextSibling();
  return static_cast<const Preset&>(*c);
}

class ProgramPresetsTest : public tarvik_test::PluginModelTest {
 protected:
  Owned<Folder> parent{new Folder()};
};

}  // namespace

TEST_F(ProgramPresetsTest, BankFoldersOf128WithLettersUpTo26AndNumbersAbove) {
  struct Case {
    std::int32_t count;
    std::vector<std::wstring> folders;  // empty: presets directly in the parent
    std::int32_t lastFolderSize;
  };
  std::vector<std::wstring> numbered;
  for (int f = 1; f <= 28; ++f) numbered.push_back(L"Bank " + std::to_wstring(f));
  std::vector<std::wstring> lettered;
  for (wchar_t l = L'A'; l <= L'Z'; ++l) lettered.push_back(std::wstring(L"Bank ") + l);
  const Case cases[] = {
      {128, {}, 0},
      {129, {L"Bank A", L"Bank B"}, 1},
      {128 * 26, lettered, 128},
      {128 * 27 + 1, numbered, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Owned<Folder> root(new Folder());
    CreateProgramPresets(token, *root, c.count);
    if (c.folders.empty()) {
      ASSERT_EQ(root->GetChildCount(), c.count);
      EXPECT_EQ(ProgramPresetAt(*root, 0).GetName(), L"Program 1");
      EXPECT_EQ(ProgramPresetAt(*root, c.count - 1).GetProgramNumber(), c.count - 1);
      continue;
    }
    EXPECT_EQ(ProgramPresetChildNames(*root), c.folders);
    EXPECT_EQ(root->GetFirstChild()->GetChildCount(), 128);
    EXPECT_EQ(root->GetLastChild()->GetChildCount(), c.lastFolderSize);
    const Preset& last = static_cast<const Preset&>(*root->GetLastChild()->GetLastChild());
    EXPECT_EQ(last.GetKind(), preset_kind::kPluginProgram);
    EXPECT_EQ(last.GetProgramNumber(), c.count - 1);
    EXPECT_EQ(last.GetName(), L"Program " + std::to_wstring(c.count));
  }
}

TEST_F(ProgramPresetsTest, NothingForNoPrograms) {
  CreateProgramPresets(token, *parent, 0);
  CreateProgramPresets(token, *parent, -5);
  FakePluginDevice device(2, 2);
  CreatePluginProgramPresets(token, device, *parent, true);
  EXPECT_EQ(parent->GetChildCount(), 0);
}

TEST(ProgramPresetNumbers, KindAndNumberFromTheBankSelectBytesGiven) {
  struct Case {
    std::int32_t msb, lsb, program, kind, number;
  };
  const Case cases[] = {
      {1, -1, 5, preset_kind::kProgramBankMsb, 16389},
      {-1, -1, 5, preset_kind::kProgramChange, 5},
      {-1, 2, 5, preset_kind::kProgramBankLsb, (2 << 7) | 5},
      {3, 2, 127, preset_kind::kProgramBankBoth, (3 << 14) | (2 << 7) | 127},
      {-1, -1, -1, preset_kind::kProgramChange, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(MidiProgramPresetKind(c.msb, c.lsb), c.kind);
    EXPECT_EQ(MidiProgramNumber(c.msb, c.lsb, c.program), c.number);
  }
}

TEST_F(ProgramPresetsTest, KeepExistingRenamesInPlaceAndAnEmptiedBankPassesItsName) {
  FakePluginDevice device(2, 2);
  for (int i = 0; i < 129; ++i) device.programs.push_back(L"Old " + std::to_wstring(i));
  CreatePluginProgramPresets(token, device, *parent, false);
  ASSERT_EQ(ProgramPresetChildNames(*parent), (std::vector<std::wstring>{L"Bank A", L"Bank B"}));
  parent->GetLastChild()->SetName(token, L"Drums");
  const DatabaseObject* kept = parent->GetLastChild()->GetFirstChild();

  for (int i = 0; i < 129; ++i) device.programs[std::size_t(i)] = L"New " + std::to_wstring(i);
  CreatePluginProgramPresets(token, device, *parent, true);
  EXPECT_EQ(ProgramPresetChildNames(*parent), (std::vector<std::wstring>{L"Bank A", L"Drums"}));
  EXPECT_EQ(parent->GetLastChild()->GetFirstChild(), kept);
  EXPECT_EQ(kept->GetName(), L"New 128");
  EXPECT_EQ(parent->GetFirstChild()->GetChildCount(), 128);
}

TEST_F(ProgramPresetsTest, KeepExistingNeverDissolvesTheParentItFills) {
  // Presets directly in a folder parent: taking the last one leaves the
  // parent empty for a moment, which must not make it go.
  FakePluginDevice device(2, 2);
  device.programs = {L"One"};
  CreatePluginProgramPresets(token, device, *parent, false);
  device.programs = {L"Renamed"};
  CreatePluginProgramPresets(token, device, *parent, true);
  ASSERT_EQ(parent->GetChildCount(), 1);
  EXPECT_EQ(parent->GetFirstChild()->GetName(), L"Renamed");
}

TEST_F(ProgramPresetsTest, MidiProgramsInCategoryFoldersInTheOrderOfTheirFirstProgram) {
  Owned<DeviceDefinition> definition(new DeviceDefinition());
  FakePluginDevice device(0, 2);
  device.categories = {L"Keys", L"Unused", L"Bass"};
  device.midiPrograms = {{L"Sub", 2, -1, -1, 0}, {L"Piano", 0, 1, -1, 5}, {L"Loose", 7, -1, -1, 9}};
  CreateMidiProgramPresets(token, device, *definition, false);
  DatabaseObject& programs = *definition->CreateMidiProgramPresets(token, false);
  EXPECT_EQ(ProgramPresetChildNames(programs), (std::vector<std::wstring>{L"Bass", L"Keys", L"Loose"}));
  const Preset& piano = ProgramPresetAt(*programs.GetFirstChild()->NextSibling(), 0);
  EXPECT_EQ(piano.GetKind(), preset_kind::kProgramBankMsb);
  EXPECT_EQ(piano.GetProgramNumber(), 16389);
}

TEST_F(ProgramPresetsTest, MidiProgramsWithTheSameNumberAreEachKept) {
  // Two programs of the new list share the number of one existing preset:
  // keep existing must not take back the preset it has just filed (and
  // dissolve the new folder it is in).
  Owned<DeviceDefinition> definition(new DeviceDefinition());
  FakePluginDevice device(0, 2);
  device.categories = {L"Keys"};
  device.midiPrograms = {{L"First", 0, -1, -1, 3}};
  CreateMidiProgramPresets(token, device, *definition, false);
  device.midiPrograms.push_back({L"Twin", 0, -1, -1, 3});
  CreateMidiProgramPresets(token, device, *definition, true);
  DatabaseObject& programs = *definition->CreateMidiProgramPresets(token, false);
  ASSERT_EQ(ProgramPresetChildNames(programs), (std::vector<std::wstring>{L"Keys"}));
  EXPECT_EQ(ProgramPresetChildNames(*programs.GetFirstChild()), (std::vector<std::wstring>{L"First", L"Twin"}));
}

TEST_F(ProgramPresetsTest, UpdateProgramListRenamesTheLocalBanksProgramsDropsTheSurplusAndReadsTheMidiPrograms) {
  Owned<DeviceDefinition> definition(new DeviceDefinition());
  auto* bank = new Preset();
  bank->SetKind(token, preset_kind::kLocalBank);
  bank->AttachChild(token, *definition->GetLibraryFolder(token), nullptr);
  CreateProgramPresets(token, *bank, 3);
  const DatabaseObject* first = bank->GetFirstChild();
  FakePluginDevice device(0, 2);
  device.programs = {L"Warm", L"Bright"};
  device.midiPrograms = {{L"Piano", -1, -1, -1, 0}};
  UpdateProgramList(token, device, *definition);
  EXPECT_EQ(ProgramPresetChildNames(*bank), (std::vector<std::wstring>{L"Warm", L"Bright"}));
  EXPECT_EQ(bank->GetFirstChild(), first) << "the existing entries are kept";
  EXPECT_EQ(ProgramPresetChildNames(*definition->CreateMidiProgramPresets(token, false)),
            (std::vector<std::wstring>{L"Piano"}));
}
