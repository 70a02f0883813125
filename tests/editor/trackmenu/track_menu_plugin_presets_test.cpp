// The track menu's plug-in preset files: loading a program file into the
// track's plug-in (only where it plays a plug-in state preset, with the
// exact message for a file that is none), saving its program as one, and
// storing its current settings into the track's preset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devices/hosting/hosted_device.h"
#include "devices/hosting/state/plugin_state.h"
#include "actions/tracks/new_track_actions.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/view/editor_view.h"
#include "model/devices/device_map.h"
#include "model/devices/instance_state_store.h"
#include "model/devices/preset.h"
#include "tests/actions/tracks/track_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// A VST 2 program file ("FxCk") of the values, big-endian.
std::string ProgramFileOf(const std::string& name, const std::vector<float>& values) {
  std::string bytes;
  const auto i32 = [&](std::uint32_t v) {
    for (int i = 3; i >= 0; --i) bytes.push_back(char(v >> (8 * i)));
  };
  bytes += "CcnK";
  i32(std::uint32_t(56 + 4 * values.size() - 8));
  bytes += "FxCk";
  i32(1);
  bytes += "Tvk1";
  i32(3);
  i32(std::uint32_t(values.size()));
  std::string field = name;
  field.resize(28, '\0');
  bytes += field;
  for (float f : values) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    i32(v);
  }
  return bytes;
}

// A plug-in that hands out its program as read from a program file and
// keeps the states it is asked to take.
class ProgramDevice : public HostedDevice {
 public:
  ProgramDevice() : HostedDevice(kHostedVstPlugin) {}
  void Process(const AudioBlock&) override {}
  bool GetProgramState(PluginState& state, std::int64_t& size, std::int64_t) override {
    const std::string file = ProgramFileOf("Bright", program);
    size = std::int64_t(file.size());
    return state.ReadPresetData(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  }
  void GetProgramName(std::wstring& name) override { name = L"Bright"; }
  bool RequestState(const PluginState& state) override {
    requested.assign(state.Values(), state.Values() + 3);
    return true;
  }
  std::vector<float> program = {0.25f, 0.5f, 1.0f};
  std::vector<float> requested;
};

class TrackMenuPluginPresetsTest : public TrackActionTest {
 protected:
  TrackMenuPluginPresetsTest() {
    Build("P0");
    auto* map = MakeObject<DeviceMap>();
    preset = MakeObject<Preset>();
    preset->SetKind(token, preset_kind::kPluginState);
    Named('P')->SetDeviceMap(token, map);
    Named('P')->SetPreset(token, preset);
    link.SetTarget(token, Named('P'));
    TrackMenuHooks& hooks = TheTrackMenuHooks();
    hooks.findInstance = [this](LockToken&, const Track& track) -> HostedDevice* {
      return &track == Named('P') ? &device : nullptr;
    };
    hooks.choosePresetFile = [this](bool save, bool bank, const std::wstring& suggestion) {
      asked.push_back({save, bank, suggestion});
      return chosen;
    };
    hooks.queueError = [this](std::wstring_view text) { errors.emplace_back(text); };
    hooks.instanceChanged = [this](HostedDevice&) { ++changes; };
  }
  ~TrackMenuPluginPresetsTest() override { TheTrackMenuHooks() = {}; }

  struct Asked {
    bool save, bank;
    std::wstring suggestion;
  };
  ProgramDevice device;
  Preset* preset = nullptr;
  ObjectRef link;
  TempFolder folder;
  std::wstring chosen;
  std::vector<Asked> asked;
  std::vector<std::wstring> errors;
  int changes = 0;
  EditorView view{false};
};

TEST_F(TrackMenuPluginPresetsTest, AProgramFileGoesIntoThePluginOnlyWhereItPlaysAStatePreset) {
  const std::wstring good = folder.Path(L"Warm.fxp");
  const std::wstring bad = folder.Path(L"Broken.fxp");
  WriteFileBytes(good, ProgramFileOf("Warm", {0.75f, 0.0f, 0.125f}));
  WriteFileBytes(bad, ProgramFileOf("Warm", {0.75f}).substr(0, 58));
  struct Case {
    const wchar_t* what;
    std::wstring file;
    std::int32_t presetKind;
    std::vector<float> requested;
    const wchar_t* error;
  } cases[] = {
      {L"a program file", good, preset_kind::kPluginState, {0.75f, 0.0f, 0.125f}, nullptr},
      {L"cancelled", L"", preset_kind::kPluginState, {}, nullptr},
      {L"no preset file", bad, preset_kind::kPluginState, {},
       L"Could not load valid VST plugin preset from file 'Broken.fxp'."},
      {L"no state preset", good, preset_kind::kProgramChange, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.what));
    device.requested.clear();
    errors.clear();
    changes = 0;
    chosen = c.file;
    device.channelPrograms.fill(5);
    preset->SetKind(token, c.presetKind);
    EXPECT_TRUE(TrackMenu::Execute(view, 32981, link));
    EXPECT_EQ(device.requested, c.requested);
    EXPECT_EQ(changes, c.requested.empty() ? 0 : 1);
    EXPECT_EQ(device.channelPrograms[15], c.requested.empty() ? 5 : -1) << "the channels' programs are forgotten";
    ASSERT_EQ(errors.size(), c.error != nullptr ? 1u : 0u);
    if (c.error != nullptr) {
      EXPECT_EQ(errors[0], c.error);
    }
  }
  ASSERT_FALSE(asked.empty());
  EXPECT_FALSE(asked[0].save);
}

TEST_F(TrackMenuPluginPresetsTest, SaveProgramFileWritesThePluginsCurrentProgram) {
  chosen = folder.Path(L"Bright.fxp");
  EXPECT_TRUE(TrackMenu::Execute(view, 32982, link));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].save);
  EXPECT_FALSE(asked[0].bank);
  EXPECT_EQ(asked[0].suggestion, L"Bright");
  EXPECT_EQ(ReadFileBytes(chosen), ProgramFileOf("Bright", device.program));
  EXPECT_TRUE(errors.empty());

  // A plug-in that cannot give its bank writes nothing and says so.
  chosen = folder.Path(L"Bank.fxb");
  EXPECT_TRUE(TrackMenu::Execute(view, 32983, link));
  EXPECT_TRUE(asked.back().bank);
  EXPECT_EQ(ReadFileBytes(chosen), "<missing>");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], L"The plugin's bank could not be read.");
}

TEST_F(TrackMenuPluginPresetsTest, StoreCurrentSettingsStoresTheStateOfTheTrackThatPlaysThePlugin) {
  struct RecordingStore : InstanceStateStore {
    void StoreTrackState(LockToken&, Track& track) override { stored.push_back(&track); }
    void StoreChangedStates(LockToken&, Arrangement&) override {}
    std::vector<Track*> stored;
  } store;
  InstanceStateStore::SetInstance(&store);
  EXPECT_TRUE(TrackMenu::Execute(view, 32985, link));
  // A track without a device of its own: the effect track above it that
  // plays one is stored.
  Track* effect = NewNamed('E');
  Perform(std::make_unique<NewParentTrackAction>(token, effect, Named('P')));
  effect->SetDeviceMap(token, Named('P')->GetDeviceMap());
  Named('P')->SetDeviceMap(token, nullptr);
  arrangement->RebuildTrackStructure(token);
  EXPECT_TRUE(TrackMenu::Execute(view, 32985, link));
  InstanceStateStore::SetInstance(nullptr);
  EXPECT_EQ(store.stored, (std::vector<Track*>{Named('P'), effect}));
}

}  // namespace
