// Renaming the current program of a track's plug-in instance: the instance
// and a program preset (kind 7) take the new name, a bank preset keeps its
// own, and without an instance nothing is read or written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/app/program_name_edit.h"
#include "model/devices/device_definition.h"
#include "model/devices/preset.h"
#include "model/tracks/track.h"
#include "tests/app/plugins/fake_plugin_device.h"

using namespace tarvik_test;

namespace {

// The reading and writing of a program name are tested without a window, on a track whose preset
// is chosen case by case. The finder hands out the device it was built with, or null to act as a
// track without an instance. Results are read from the fake device's name and rename count and
// from the preset's own name.
class ProgramNameEditTest : public PluginModelTest {
 protected:
  Preset& AddPreset(std::int32_t kind, const std::wstring& name) {
    auto* preset = new Preset();
    preset->AttachChild(token, *definition, nullptr);
    preset->SetKind(token, kind);
    preset->SetName(token, name);
    return *preset;
  }
  InstanceFinder Finder(HostedDevice* device) {
    return [device](LockToken&, const Track&) { return device; };
  }

  Owned<DeviceDefinition> definition{new DeviceDefinition()};
  std::unique_ptr<Track> track = std::make_unique<Track>(token);

  void SetUp() override { device.programName = L"Init"; }
  FakePluginDevice device{2, 2};
};

TEST_F(ProgramNameEditTest, TheInstanceAndAProgramPresetAreRenamed) {
  struct Case {
    std::int32_t kind;
    const wchar_t* presetNameAfter;
  };
  // The device becomes "Lead" in all three cases. The presets start as "Bank", and only the
  // plug-in program preset follows.
  for (const Case c : {Case{preset_kind::kPluginState, L"Lead"}, Case{preset_kind::kPluginBankState, L"Bank"},
                       Case{preset_kind::kLocalBank, L"Bank"}}) {
    SCOPED_TRACE(c.kind);
    Preset& preset = AddPreset(c.kind, L"Bank");
    track->SetPreset(token, &preset);
    EXPECT_EQ(ReadProgramName(token, track.get(), Finder(&device)), L"Init");
    WriteProgramName(token, track.get(), Finder(&device), L"Lead");
    EXPECT_EQ(device.programName, L"Lead");
    EXPECT_EQ(preset.GetName(), c.presetNameAfter);
    // The next case expects to read "Init" first.
    device.programName = L"Init";
  }
}

TEST_F(ProgramNameEditTest, ADeviceWithoutAnInstanceIsLeftAlone) {
  Preset& preset = AddPreset(preset_kind::kPluginState, L"Kept");
  track->SetPreset(token, &preset);
  EXPECT_EQ(ReadProgramName(token, track.get(), Finder(nullptr)), L"");
  WriteProgramName(token, track.get(), Finder(nullptr), L"Lost");
  EXPECT_EQ(preset.GetName(), L"Kept");
  // The finder would hand out a device here, so the count of 0 below shows that a null track alone
  // stops the rename.
  WriteProgramName(token, nullptr, Finder(&device), L"Lost");  // the track is gone
  EXPECT_EQ(device.programRenames, 0);
}

}  // namespace
