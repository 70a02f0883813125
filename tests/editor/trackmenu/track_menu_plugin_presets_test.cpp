// The track menu's plug-in preset files: loading a program file into the
// track's plug-in (only where it plays a plug-in state preset, with the
// exact message for a file that is none), saving its program as one, and
// storing its current settings into the track's preset.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devices/hosting/hosted_device.h"
#include "devices/hosting/state/plugin_state.h"
#include "actions/tracks/new_track_actions.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/view/editor_view.h"
#include "core/files/path_utils.h"
#include "core/progress_task.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/devices/instance_state_store.h"
#include "model/devices/preset.h"
#include "tests/actions/tracks/track_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// A VST 2 program file ("FxCk") of the values, big-endian.
std::string ProgramFileOf(const std::string& name, const std::vector<float>& values) {
  // The fixed part is 56 bytes: seven four-byte fields and the 28-byte name. Four bytes per value
  // follow, so three values make a file of 68 bytes.
  std::string bytes;
  const auto i32 = [&](std::uint32_t v) {
    // The shift runs 24, 16, 8, 0, so the highest byte goes out first whatever the byte order of
    // the machine running the test.
    for (int i = 3; i >= 0; --i) bytes.push_back(char(v >> (8 * i)));
  };
  bytes += "CcnK";
  // The size field leaves out itself and the magic before it, hence the 8 taken off: three values
  // give 56 + 12 - 8 = 60.
  i32(std::uint32_t(56 + 4 * values.size() - 8));
  bytes += "FxCk";
  i32(1);
  // As bytes this is 0x54766B31, the id that GetBankState passes on and that the library fixture
  // gives its mapping. Change them together.
  bytes += "Tvk1";
  i32(3);
  i32(std::uint32_t(values.size()));
  std::string field = name;
  // The name has a fixed width: a shorter one is filled up with zero bytes and a longer one would
  // be cut at 28, with no zero left to end it.
  field.resize(28, '\0');
  bytes += field;
  for (float f : values) {
    std::uint32_t v;
    // Copying the bytes gives the float's bit pattern without reading it through a pointer of
    // another type, which the language does not allow.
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
    // A test lowers failFrom to make this program and the later ones refuse their state; the
    // default of 1 << 30 lies far above the program numbers used here.
    if (current >= failFrom) return false;
    // Without names the device has one program, "Bright", matching the count of 1 from
    // GetProgramCount. With names, current must be a valid index into them.
    const std::string name = names.empty() ? std::string("Bright") : names[std::size_t(current)];
    const std::string file = ProgramFileOf(name, program);
    size = std::int64_t(file.size());
    // The state is parsed from real file bytes instead of being filled in by hand, so a test can
    // compare a saved file byte for byte with ProgramFileOf.
    return state.ReadPresetData(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  }
  // A bank of the programs; none (with its size) above the limit, or
  // none at all without a bank size.
  bool GetBankState(PluginState& state, std::int64_t& size, std::int64_t capacity) override {
    // The size is set before the limit is checked, because the caller's message about a bank that
    // is too large quotes it even though the call fails.
    size = bankSize;
    if (bankSize == 0 || bankSize > capacity) return false;
    return state.InitBankParameters(0x54766B31, 1, GetProgramCount(), 3);
  }
  std::int32_t GetProgramCount() override { return names.empty() ? 1 : std::int32_t(names.size()); }
  std::int32_t GetProgram() override { return current; }
  void SetProgram(std::int32_t p) override {
    current = p;
    chosen.push_back(p);
    // The level is copied at the moment of the choice, since the counter behind the pointer goes
    // on changing afterwards.
    if (busyLevels != nullptr) busyAtChoice.push_back(*busyLevels);
  }
  void UpdateProgramNames() override { ++nameUpdates; }
  void GetProgramName(std::wstring& name) override { name = L"Bright"; }
  bool RequestState(const PluginState& state) override {
    // Exactly three values are copied, so a file that a test expects to load must hold at least
    // three.
    requested.assign(state.Values(), state.Values() + 3);
    return true;
  }
  std::vector<float> program = {0.25f, 0.5f, 1.0f};
  std::vector<float> requested;
  std::vector<std::string> names;
  std::int32_t current = 0;
  std::int32_t failFrom = 1 << 30;
  std::int64_t bankSize = 0;
  std::vector<std::int32_t> chosen;
  int nameUpdates = 0;
  // The busy cursor's levels held at each program choice, when watched.
  const int* busyLevels = nullptr;
  std::vector<int> busyAtChoice;
};

// Counts the busy cursor's levels taken and held; the clock stands still.
class BusyCursorWatch final : public ProgressObserver {
 public:
  // The observer is installed for the lifetime of the watch, so a test limits what is counted by
  // the scope it puts the watch in.
  BusyCursorWatch() { ProgressObserver::Install(this); }
  ~BusyCursorWatch() override { ProgressObserver::Install(nullptr); }
  std::uint32_t NowMs() override { return 0; }
  std::unique_ptr<ProgressHold> TakeBusyCursor() override {
    ++taken;
    // The returned hold refers to the watch's own counter and lowers it when destroyed, so it must
    // not outlive the watch. While taken counts up, held goes back to 0 once the holds are gone.
    return std::make_unique<Level>(held);
  }
  std::unique_ptr<ProgressView> OpenDialog(const std::wstring&) override { return nullptr; }
  int taken = 0;
  int held = 0;

 private:
  struct Level final : ProgressHold {
    explicit Level(int& count) : count_(count) { ++count_; }
    ~Level() override { --count_; }
    int& count_;
  };
};

class TrackMenuPluginPresetsTest : public TrackActionTest {
 protected:
  // Track P gets a mapping and a plug-in state preset, and the hooks replace the loaded plug-in,
  // the file dialog and the messages. A test sets chosen as the dialog's answer and then reads
  // asked, errors and changes.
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
      // The device belongs to P alone; other tracks look as if no plug-in were loaded for them.
      return &track == Named('P') ? &device : nullptr;
    };
    hooks.choosePresetFile = [this](bool save, bool bank, const std::wstring& suggestion) {
      asked.push_back({save, bank, suggestion});
      return chosen;
    };
    hooks.queueError = [this](std::wstring_view text) { errors.emplace_back(text); };
    hooks.instanceChanged = [this](HostedDevice&) { ++changes; };
  }
  // The hooks are global and their lambdas capture this fixture, so they are cleared here before a
  // later test could call into a destroyed object.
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
  // With one value the whole file has 60 bytes. Cutting it at 58 leaves the header complete but
  // the value two bytes short, so the file starts like a preset and still cannot be read.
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
    // The device and the lists are shared by the cases, so what the previous case left is cleared
    // first; otherwise a case that expects nothing could see old values.
    device.requested.clear();
    errors.clear();
    changes = 0;
    chosen = c.file;
    // 5 is a marker different from the -1 that a successful load leaves, so the check on channel
    // 15 tells a reset from an untouched array.
    device.channelPrograms.fill(5);
    preset->SetKind(token, c.presetKind);
    // Execute answers whether the command is one of the menu's, not whether it achieved anything,
    // so a cancelled choice and a broken file return true as well.
    EXPECT_TRUE(TrackMenu::Execute(view, 32981, link));
    EXPECT_EQ(device.requested, c.requested);
    EXPECT_EQ(changes, c.requested.empty() ? 0 : 1);
    EXPECT_EQ(device.channelPrograms[15], c.requested.empty() ? 5 : -1) << "the channels' programs are forgotten";
    // This must stop the test on a mismatch, because errors[0] is read right after it.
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
  // The comparison covers the header, the padded name and the values, so a change to any field
  // that is written shows up here.
  EXPECT_EQ(ReadFileBytes(chosen), ProgramFileOf("Bright", device.program));
  EXPECT_TRUE(errors.empty());

  // A plug-in that cannot give its bank writes nothing and says so.
  chosen = folder.Path(L"Bank.fxb");
  // bankSize is still 0, so GetBankState fails without a size. The file is chosen before that is
  // noticed, which is why the bank request is in asked although nothing gets written.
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
  // The store is a local object, so it has to be taken out again below before the test returns.
  InstanceStateStore::SetInstance(&store);
  EXPECT_TRUE(TrackMenu::Execute(view, 32985, link));
  // A track without a device of its own: the effect track above it that
  // plays one is stored.
  Track* effect = NewNamed('E');
  Perform(std::make_unique<NewParentTrackAction>(token, effect, Named('P')));
  // The mapping moves from P to the effect track around it, leaving P with none. The structure is
  // rebuilt afterwards so that the command sees the new chain.
  effect->SetDeviceMap(token, Named('P')->GetDeviceMap());
  Named('P')->SetDeviceMap(token, nullptr);
  arrangement->RebuildTrackStructure(token);
  EXPECT_TRUE(TrackMenu::Execute(view, 32985, link));
  InstanceStateStore::SetInstance(nullptr);
  // The order shows which run stored which track: P while it had the mapping, then the effect
  // track, although the link still points at P.
  EXPECT_EQ(store.stored, (std::vector<Track*>{Named('P'), effect}));
}

// The library presets of a plug-in mapping "Synth" with a definition.
class TrackMenuLibraryPresetsTest : public TrackMenuPluginPresetsTest {
 protected:
  TrackMenuLibraryPresetsTest() {
    auto* map = static_cast<DeviceMap*>(Named('P')->GetDeviceMap());
    definition = MakeObject<DeviceDefinition>();
    map->SetDeviceDefinition(token, definition);
    map->SetPluginFile(token, L"C:\\Synth.dll", 0x54766B31, -1);
    map->SetName(token, L"Synth");
    // The base fixture's preset is removed, so a preset found on P later must have been put there
    // by the command under test.
    Named('P')->SetPreset(token, nullptr);
    TrackMenuHooks& hooks = TheTrackMenuHooks();
    hooks.queueInformation = [this](std::wstring_view text) { informations.emplace_back(text); };
    hooks.addInstanceProgramEntries = [this](LockToken&, HostedDevice& instance, Preset& bank) {
      entriesAdded.push_back({&instance, &bank});
    };
    hooks.updateProgramList = [this](LockToken&, HostedDevice& instance, DeviceDefinition& d) {
      listsUpdated.push_back({&instance, &d});
    };
    // A file is a program preset named after it, unless it is "Broken".
    hooks.choosePresetFilesToImport = [this] { return files; };
    hooks.importPresetFile = [this](LockToken& token, const std::wstring& path) -> Preset* {
      if (path.find(L"Broken") != std::wstring::npos) return nullptr;
      // The preset is handed back as a plain pointer with no parent; the import command puts it
      // into the library.
      auto* imported = new Preset();
      imported->SetName(token, GetFileNamePart(path));
      imported->SetKind(token, preset_kind::kPluginState);
      return imported;
    };
  }

  // "name kind" of each preset in the definition's library, in order.
  std::vector<std::wstring> Library() {
    std::vector<std::wstring> out;
    // This local hides the fixture's TempFolder of the same name. The folder is fetched anew on
    // each call, so the list also works after a test has deleted it.
    DatabaseObject* folder = definition->GetLibraryFolder(token);
    for (DatabaseObject* o = folder->GetFirstChild(); o != nullptr; o = o->NextSibling())
      out.push_back(o->GetName() + L" " + std::to_wstring(static_cast<Preset*>(o)->GetKind()));
    return out;
  }

  DeviceDefinition* definition = nullptr;
  std::vector<std::wstring> informations;
  std::vector<std::pair<HostedDevice*, Preset*>> entriesAdded;
  std::vector<std::pair<HostedDevice*, DeviceDefinition*>> listsUpdated;
  std::vector<std::wstring> files;
};

TEST_F(TrackMenuLibraryPresetsTest, NewProgramAndBankPresetsJoinTheLibraryAndThePluginsTrackPlaysThem) {
  EXPECT_TRUE(TrackMenu::Execute(view, 32986, link));
  // The number is the preset's kind: 7 is kPluginState, as the imported files show, and the bank
  // made further down has 8.
  ASSERT_EQ(Library(), (std::vector<std::wstring>{L"Bright 7"}));
  auto* program = static_cast<Preset*>(definition->GetLibraryFolder(token)->GetFirstChild());
  EXPECT_EQ(Named('P')->GetPreset(), program);
  EXPECT_GT(program->GetDataSize(), 0u);
  // The device notes the id and data stamp of the new preset, so it counts as already holding what
  // the track now plays.
  EXPECT_EQ(device.lastPresetId, program->GetId());
  EXPECT_EQ(device.lastPresetStamp, program->GetDataStamp());
  EXPECT_TRUE(entriesAdded.empty()) << "a program has no entries";

  // A size other than 0 and below the limit lets GetBankState succeed; the value itself does not
  // matter here.
  device.bankSize = 100;
  EXPECT_TRUE(TrackMenu::Execute(view, 32987, link));
  ASSERT_EQ(Library(), (std::vector<std::wstring>{L"Bright 7", L"New bank 8"}));
  ASSERT_EQ(entriesAdded.size(), 1u);
  EXPECT_EQ(entriesAdded[0].first, &device);
  EXPECT_EQ(entriesAdded[0].second, Named('P')->GetPreset());
  EXPECT_TRUE(informations.empty());

  // A bank above the limit is reported with its size, and nothing is made.
  device.bankSize = std::int64_t(300) << 20;
  EXPECT_TRUE(TrackMenu::Execute(view, 32987, link));
  // The two presets made before are still the whole library. The size of 300 << 20 bytes is
  // 314572800, which the message gives as 300 MB.
  EXPECT_EQ(Library().size(), 2u);
  ASSERT_EQ(informations.size(), 1u);
  EXPECT_EQ(informations[0],
            L"Cannot store preset data from 'Synth'.\n\nThe reported size of 300 MB is beyond the limit allowed in Tarvik.");
}

// One failure is reported by file name, even beside successes. With more failures one message
// gives counts, such as 2 out of 3, or says that none of the 3 opened.
TEST_F(TrackMenuLibraryPresetsTest, ImportedFilesJoinTheLibraryAndTheFailuresAreToldOnce) {
  struct Case {
    std::vector<std::wstring> files;
    std::vector<std::wstring> library;
    const wchar_t* error;
  } cases[] = {
      {{L"C:\\A.fxp", L"C:\\B.fxb"}, {L"A.fxp 7", L"B.fxb 7"}, nullptr},
      {{L"C:\\Broken.fxp"}, {}, L"Could not import valid VST plugin preset from file 'Broken.fxp'."},
      {{L"C:\\A.fxp", L"C:\\Broken.fxp"}, {L"A.fxp 7"},
       L"Could not import valid VST plugin preset from file 'Broken.fxp'."},
      {{L"C:\\A.fxp", L"C:\\Broken1.fxp", L"C:\\Broken2.fxp"}, {L"A.fxp 7"}, L"Could not open 2 out of 3 files."},
      {{L"C:\\Broken1.fxp", L"C:\\Broken2.fxp", L"C:\\Broken3.fxp"}, {}, L"Could not open any of the 3 files."},
      {{}, {}, nullptr},  // cancelled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.size());
    // Each case starts with an empty library; the folder is made again when it is next asked for.
    definition->GetLibraryFolder(token)->Delete(token);
    errors.clear();
    files = c.files;
    EXPECT_TRUE(TrackMenu::Execute(view, 32988, link));
    EXPECT_EQ(Library(), c.library);
    ASSERT_EQ(errors.size(), c.error != nullptr ? 1u : 0u);
    if (c.error != nullptr) {
      EXPECT_EQ(errors[0], c.error);
    }
  }
}

TEST_F(TrackMenuLibraryPresetsTest, EveryProgramBecomesAPresetAndTheCurrentOneIsChosenAgain) {
  device.names = {"One", "Two", "Three"};
  // The run starts from the middle program, so going back to it can be told apart from staying on
  // the first or the last one.
  device.current = 1;
  {
    // The whole run, the choice of the first program again included,
    // shows one level of the busy cursor.
    BusyCursorWatch busy;
    device.busyLevels = &busy.held;
    EXPECT_TRUE(TrackMenu::Execute(view, 32989, link));
    EXPECT_EQ(busy.taken, 1);
    EXPECT_EQ(busy.held, 0) << "given back at the end";
    // Four choices are recorded, three for the programs and one to go back. A 0 would mean a
    // choice made without the busy cursor, a 2 one made under a nested level.
    EXPECT_EQ(device.busyAtChoice, (std::vector<int>{1, 1, 1, 1}));
    // The pointer leads into the watch, which ends with this block, while the device goes on
    // choosing programs in the second run.
    device.busyLevels = nullptr;
  }
  EXPECT_EQ(Library(), (std::vector<std::wstring>{L"One 7", L"Two 7", L"Three 7"}));
  EXPECT_EQ(device.chosen, (std::vector<std::int32_t>{0, 1, 2, 1}));

  // The first program whose state cannot be taken ends the run.
  definition->GetLibraryFolder(token)->Delete(token);
  device.chosen.clear();
  device.failFrom = 1;
  EXPECT_TRUE(TrackMenu::Execute(view, 32989, link));
  EXPECT_EQ(Library(), (std::vector<std::wstring>{L"One 7"}));
  // Program 0 is stored and program 1 is chosen but refuses its state. The last 1 is the return to
  // the program that was current before the run, which happens after a failure too.
  EXPECT_EQ(device.chosen, (std::vector<std::int32_t>{0, 1, 1}));
}

TEST_F(TrackMenuLibraryPresetsTest, UpdateProgramsListReadsTheNamesAndRebuildsTheEntries) {
  EXPECT_TRUE(TrackMenu::Execute(view, 32990, link));
  EXPECT_EQ(device.nameUpdates, 1);
  ASSERT_EQ(listsUpdated.size(), 1u);
  EXPECT_EQ(listsUpdated[0].first, &device);
  EXPECT_EQ(listsUpdated[0].second, definition);

  // Without a loaded plug-in nothing is asked of it.
  TheTrackMenuHooks().findInstance = [](LockToken&, const Track&) -> HostedDevice* { return nullptr; };
  // The commands are still recognised and return true, but the counters below stay where the first
  // run left them.
  for (int command : {32986, 32987, 32989, 32990}) EXPECT_TRUE(TrackMenu::Execute(view, command, link));
  EXPECT_EQ(device.nameUpdates, 1);
  EXPECT_EQ(Library().size(), 0u);
}

}  // namespace
