#include "model/devices/device_definition.h"

#include <gtest/gtest.h>

#include "model/objects/folder.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

class DeviceDefinitionTest : public ModelTest {
 protected:
  Folder* AddFolder(const std::wstring& name) {
    auto* f = new Folder();
    f->SetName(token, name);
    f->AttachChild(token, *definition, nullptr);
    return f;
  }
  Owned<DeviceDefinition> definition{new DeviceDefinition()};
};

TEST_F(DeviceDefinitionTest, ProgramPresetsAreMadeOnce) {
  EXPECT_EQ(definition->GetName(), L"New device definition");
  Folder* programs = definition->CreateMidiProgramPresets(token, true);
  EXPECT_EQ(programs->GetName(), L"MIDI Programs");
  ASSERT_EQ(programs->GetChildCount(), 128);
  auto* first = static_cast<Preset*>(programs->GetFirstChild());
  auto* last = static_cast<Preset*>(programs->GetLastChild());
  EXPECT_EQ(first->GetName(), L"Program 001");
  EXPECT_EQ(first->GetKind(), preset_kind::kProgramChange);
  EXPECT_EQ(last->GetName(), L"Program 128");
  EXPECT_EQ(last->GetProgramNumber(), 127);
  EXPECT_EQ(definition->CreateMidiProgramPresets(token, true), programs);
  EXPECT_EQ(programs->GetChildCount(), 128);
}

TEST_F(DeviceDefinitionTest, AFolderOfProgramPresetsCountsWhateverItsName) {
  AddFolder(L"Sounds");  // holds nothing: not a program folder
  Folder* pluginPrograms = AddFolder(L"Plug-in Programs");  // kind 1 is no program change either
  auto* pluginProgram = new Preset();
  pluginProgram->SetKind(token, preset_kind::kPluginProgram);
  pluginProgram->AttachChild(token, *pluginPrograms, nullptr);
  Folder* banks = AddFolder(L"My Banks");
  auto* preset = new Preset();
  preset->SetKind(token, preset_kind::kProgramBankMsb);
  preset->AttachChild(token, *banks, nullptr);
  EXPECT_EQ(definition->CreateMidiProgramPresets(token, true), banks);
  EXPECT_EQ(banks->GetChildCount(), 1);
  EXPECT_EQ(definition->GetChildCount(), 3);
}

TEST_F(DeviceDefinitionTest, LibraryAndParameterFolders) {
  Folder* states = AddFolder(L"States");
  auto* state = new Preset();
  state->SetKind(token, preset_kind::kPluginState);
  state->AttachChild(token, *states, nullptr);
  EXPECT_EQ(definition->GetLibraryFolder(token), states);

  Folder* made = definition->GetMidiParametersFolder(token);
  EXPECT_EQ(made->GetName(), L"MIDI Parameters");
  EXPECT_EQ(definition->GetLastChild(), made);
  EXPECT_EQ(definition->GetMidiParametersFolder(token), made);
  Folder* programs = definition->CreateMidiProgramPresets(token, false);
  EXPECT_NE(programs, states) << "plug-in states are not program-change presets";
  EXPECT_EQ(programs->GetChildCount(), 0);
}

TEST_F(DeviceDefinitionTest, StandardParameterFolders) {
  Folder* cc = CreateControlChangeParameters(token, *definition);
  EXPECT_EQ(cc->GetName(), L"Control Change");
  ASSERT_EQ(cc->GetChildCount(), 128);
  auto* volume = static_cast<Parameter*>(cc->GetFirstChild());
  for (int i = 0; i < 7; ++i) volume = static_cast<Parameter*>(volume->NextSibling());
  EXPECT_EQ(volume->GetName(), L"Volume");
  EXPECT_EQ(static_cast<Parameter*>(cc->GetLastChild())->GetName(), L"Poly Mode");

  Folder* poly = CreatePolyPressureParameters(token, *definition);
  EXPECT_EQ(poly->GetName(), L"Poly Pressure");
  EXPECT_EQ(static_cast<Parameter*>(poly->GetLastChild())->GetName(), L"Poly Pressure G8");
  EXPECT_EQ(static_cast<Parameter*>(poly->GetLastChild())->GetNoteNumber(), 127);
  // The first folder with a MIDI parameter serves as the parameters folder.
  EXPECT_EQ(definition->GetMidiParametersFolder(token), cc);
}

}  // namespace
