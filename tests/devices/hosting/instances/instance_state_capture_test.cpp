/*
 * Checks how the loader's StoreInstanceState brings a plug-in's current state back into the
 * project. A scripted device answers the capture calls, and the test class points the track at a
 * preset and marks that preset as the one the device has loaded. The preset's kind decides where
 * the state goes: into the preset for plug-in program and bank presets, into the track for a local
 * bank. The tests then compare preset data, track state, the project's modified flag, the queued
 * messages and the number of captures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_loader.h"
#include "devices/hosting/state/plugin_state.h"
#include "tests/devices/hosting/instances/loader_test_fixture.h"

using namespace tarvik_test;

namespace {

// A device whose captures the test decides: two parameters, two programs
// in a bank; refused with a reported size, or refused outright.
class CaptureTestDevice : public HostedDevice {
 public:
  CaptureTestDevice() : HostedDevice(kHostedVstPlugin) {}
  void Process(const AudioBlock&) override {}
  bool GetProgramState(PluginState& state, std::int64_t& size, std::int64_t capacity) override {
    return Capture(state, size, capacity, false);
  }
  bool GetBankState(PluginState& state, std::int64_t& size, std::int64_t capacity) override {
    return Capture(state, size, capacity, true);
  }
  void SetPendingProgram(std::int32_t program) { pendingProgram_ = program; }

  float value = 0.25f;
  std::int64_t reportedSize = 0;  // above the capacity: refused with this size
  bool refuse = false;            // refused with size 0 (a failed plug-in)
  int captures = 0;

 private:
  // Counts the call before deciding, so refused captures show up in `captures` too. `refuse` wins
  // over `reportedSize`: with both set, the size comes back as 0. A reported size that fits the
  // capacity is not passed on; success gives the fixed 64.
  bool Capture(PluginState& state, std::int64_t& size, std::int64_t capacity, bool bank) {
    ++captures;
    if (refuse || reportedSize > capacity) {
      size = refuse ? 0 : reportedSize;
      return false;
    }
    if (bank) {
      state.InitBankParameters(7, 1, 2, 2);
      state.SetProgramName(0, "Bright");
      state.SetProgramName(1, "Dark");
      for (int i = 0; i < 4; ++i) state.Values()[i] = value;
    } else {
      state.InitProgramParameters(7, 1, "Bright", 2);
      state.Values()[0] = state.Values()[1] = value;
    }
    size = 64;
    return true;
  }
};

class StateCaptureTest : public InstanceLoaderTest {
 protected:
  StateCaptureTest() {
    map = AddPluginMap(GAIN_DLL, 0);
    track = AddTrack(*arrangement, 0, map);
  }
  // Points the track at the preset and tells the device it is loaded.
  Preset* Use(Preset* preset) {
    track->SetPreset(token, preset);
    // For a plug-in state preset, Store skips the capture when this id differs from that of the
    // track's preset, so setting the preset on the track alone would leave nothing stored.
    device.lastPresetId = preset->GetId();
    return preset;
  }
  void Store() { loader.StoreInstanceState(token, *track, &device); }
  std::string DataOf(const Preset& preset) {
    return std::string(reinterpret_cast<const char*>(preset.GetData()), std::size_t(preset.GetDataSize()));
  }
  void MarkSaved() { a->MarkModified(token, false); }

  CaptureTestDevice device;
  DeviceMap* map = nullptr;
  Track* track = nullptr;
};

TEST_F(StateCaptureTest, ProgramAndBankPresetsTakeTheCapturedState) {
  Preset* program = Use(AddPreset(*definition, L"Old name", preset_kind::kPluginState, "old"));
  Store();
  EXPECT_EQ(program->GetName(), L"Bright");
  PluginState stored;
  stored.Parse(program->GetData(), program->GetDataSize(), L"");
  ASSERT_TRUE(stored.IsUsable());
  EXPECT_FALSE(stored.IsBank());
  EXPECT_EQ(stored.Values()[1], 0.25f);
  // The capture replaced the preset's data, so the device has to carry the stamp of the new data,
  // not that of "old".
  EXPECT_EQ(device.lastPresetStamp, program->GetDataStamp());

  // Unlike the program preset above, which took the name "Bright" from the captured program, a
  // bank preset keeps its own name.
  Preset* bank = Use(AddPreset(*definition, L"My bank", preset_kind::kPluginBankState, "old"));
  Store();
  EXPECT_EQ(bank->GetName(), L"My bank");
  stored.Parse(bank->GetData(), bank->GetDataSize(), L"");
  EXPECT_TRUE(stored.IsBank());
  EXPECT_EQ(stored.ProgramCount(), 2);
}

TEST_F(StateCaptureTest, NothingIsStoredUnlessThePresetIsTheOneLoadedAndSettled) {
  struct Case {
    const char* name;
    std::function<void(Preset&)> arrange;
  };
  DeviceDefinition* other = AddDefinition(*a, L"Other");
  const Case cases[] = {
      {"a program is on its way", [&](Preset&) { device.SetPendingProgram(1); }},
      {"another preset was applied", [&](Preset& p) { device.lastPresetId = p.GetId() + 1000; }},
      {"the preset belongs to another definition",
       [&](Preset&) { Use(AddPreset(*other, L"Foreign", preset_kind::kPluginState, "old")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.SetPendingProgram(-1);
    Preset* preset = Use(AddPreset(*definition, L"Kept", preset_kind::kPluginState, "old"));
    c.arrange(*preset);
    // Read after `arrange`, because the third case puts a different preset on the track; `target`
    // is then the foreign one, not `preset`.
    auto* target = static_cast<Preset*>(track->GetPreset());
    const int captures = device.captures;
    Store();
    // An equal count shows that the loader gave up before asking the device, not that it threw a
    // result away.
    EXPECT_EQ(device.captures, captures);
    EXPECT_EQ(DataOf(*target), "old");
    EXPECT_EQ(target->GetName(), target == preset ? L"Kept" : L"Foreign");
  }
  device.SetPendingProgram(-1);
}

TEST_F(StateCaptureTest, AStateBeyondTheLimitIsRefusedWithTheSizeInTheMessage) {
  // 300 << 20 is 314,572,800 bytes, which the message gives as 300 MB, so a megabyte is 2^20 bytes
  // here.
  device.reportedSize = std::int64_t(300) << 20;
  for (std::int32_t kind : {preset_kind::kPluginState, preset_kind::kPluginBankState}) {
    services.messages.clear();
    Preset* preset = Use(AddPreset(*definition, L"Big", kind, "old"));
    Store();
    EXPECT_EQ(DataOf(*preset), "old");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0],
              L"Cannot store preset data from 'Gain'.\n\nThe reported size of 300 MB is beyond the limit allowed in "
              L"Tarvik.");
  }
}

TEST_F(StateCaptureTest, AnUnchangedTrackStateLeavesASavedProjectUnmodified) {
  Use(AddPreset(*definition, L"Own bank", preset_kind::kLocalBank));
  Store();
  ASSERT_NE(track->GetPluginState(), nullptr);
  const auto first = track->GetPluginState();
  MarkSaved();
  Store();
  // Compares pointers: an equal capture must leave the very same object in place, not swap in
  // another with the same content.
  EXPECT_EQ(track->GetPluginState(), first);
  EXPECT_FALSE(a->IsModified());

  device.value = 0.75f;
  Store();
  EXPECT_NE(track->GetPluginState(), first);
  EXPECT_TRUE(a->IsModified());
  // All three Store calls asked the device, so an unchanged state is recognised from a fresh
  // capture, not by skipping the capture.
  EXPECT_EQ(device.captures, 3);
}

TEST_F(StateCaptureTest, AFailedTrackStateCaptureKeepsTheStoredState) {
  Use(AddPreset(*definition, L"Own bank", preset_kind::kLocalBank));
  Store();
  const auto stored = track->GetPluginState();
  ASSERT_NE(stored, nullptr);
  // The stored state has to survive in both project conditions and for both kinds of failure: a
  // refusal with size 0 and a size above the limit.
  for (bool modified : {false, true}) {
    SCOPED_TRACE(modified ? "project modified" : "project saved");
    if (modified)
      a->MarkModified(token, true);
    else
      MarkSaved();
    device.refuse = true;
    Store();
    EXPECT_EQ(track->GetPluginState(), stored);
    device.refuse = false;
    device.reportedSize = std::int64_t(300) << 20;
    services.messages.clear();
    Store();
    EXPECT_EQ(track->GetPluginState(), stored);
    EXPECT_EQ(services.messages.size(), 1u);
    device.reportedSize = 0;
  }
}

TEST_F(StateCaptureTest, StoringRemembersWhetherTheEditorWasOpen) {
  track->SetEditorOpen(true);
  Store();  // the device's editor is closed; no preset: nothing else happens
  EXPECT_FALSE(track->Properties().editorOpen);
  EXPECT_EQ(device.captures, 0);
}

}  // namespace
