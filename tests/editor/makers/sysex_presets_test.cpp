// Library presets from selected SysEx events: the events whose track leads
// to a mapping with a definition, the names, kind 6 and the library folder.
#include "editor/makers/sysex_presets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/preset.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/folder.h"
#include "tests/support/arrangement_fixtures.h"

namespace {

using namespace tarvik_test;

class SysExPresetsTest : public ArrangementTest {
 protected:
  SysExPresetsTest() {
    definition = MakeObject<DeviceDefinition>();
    definition->SetName(token, L"Polysix");
    auto* map = MakeObject<DeviceMap>();
    map->SetDeviceDefinition(token, definition);
    withDevice = Add(0);
    withDevice->SetDeviceMap(token, map);
    without = Add(0);
  }

  void AddSysEx(Track* track, std::int64_t at, std::uint8_t value) {
    auto* e = CreateEventOf<SysExEvent>();
    e->position = at;
    const std::uint8_t bytes[] = {0xF0, 0x42, value, 0xF7};
    e->SetData(bytes, sizeof bytes);
    e->SetTrack(track);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.SetSelected(e, true);
    scope.Commit();
  }

  std::vector<std::wstring> LibraryPresets() {
    std::vector<std::wstring> names;
    Folder* library = definition->GetLibraryFolder(token);
    for (DatabaseObject* c = library->GetFirstChild(); c != nullptr; c = c->NextSibling()) {
      EXPECT_EQ(static_cast<Preset*>(c)->GetKind(), 6);
      names.push_back(c->GetName());
    }
    return names;
  }

  DeviceDefinition* definition = nullptr;
  Track* withDevice = nullptr;
  Track* without = nullptr;
};

TEST_F(SysExPresetsTest, EachQualifyingEventGivesANumberedPresetInTheLibrary) {
  AddSysEx(withDevice, 0, 1);
  AddSysEx(without, 100, 2);  // no mapping: skipped
  AddSysEx(withDevice, 200, 3);
  AddSysEx(withDevice, 300, 4);
  EXPECT_EQ(MakeSysExPresets(token, *arrangement), 3);
  EXPECT_EQ(LibraryPresets(),
            (std::vector<std::wstring>{L"Polysix Preset 1", L"Polysix Preset 2", L"Polysix Preset 3"}));
}

TEST_F(SysExPresetsTest, OnePresetFromTheLastOrFromAllCombined) {
  EXPECT_EQ(MakeSysExPreset(token, *arrangement, false).preset, nullptr);  // nothing selected
  AddSysEx(withDevice, 0, 1);
  AddSysEx(withDevice, 200, 3);
  SysExPreset last = MakeSysExPreset(token, *arrangement, false);
  SysExPreset combined = MakeSysExPreset(token, *arrangement, true);
  ASSERT_NE(last.preset, nullptr);
  ASSERT_NE(combined.preset, nullptr);
  EXPECT_EQ(last.definition, definition);
  EXPECT_EQ(last.preset->GetName(), L"Polysix Preset");
  EXPECT_LT(last.preset->GetDataSize(), combined.preset->GetDataSize());
  AttachToLibrary(token, std::move(combined.preset), *definition);
  EXPECT_EQ(LibraryPresets(), std::vector<std::wstring>{L"Polysix Preset"});
  last.preset.release()->Delete(token);
}

}  // namespace
