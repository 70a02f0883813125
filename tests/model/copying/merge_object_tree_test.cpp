/*
 * Merges a source project into a target project and then inspects the target's tree by name, order
 * and object identity. The fixture constructor builds both trees, a test may add to them, and
 * Merge() then runs once with the options under test. Merging empties the source, so the
 * expectations look for source objects in their new place under the target. Pointer comparisons
 * tell an object that was moved from one that was replaced by the target's counterpart.
 */
#include "model/copying/merge_object_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/sounds/sound.h"
#include "tests/model/copying/copy_fixtures.h"

using namespace tarvik_test;

namespace {

// Collects the direct children in sibling order, so comparing the result with a literal list
// checks placement as well as presence.
std::vector<std::wstring> NamesOfChildren(const DatabaseObject& parent) {
  std::vector<std::wstring> names;
  for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling()) names.push_back(c->GetName());
  return names;
}

// Walks the whole tree below root rather than one level, so a duplicate nested in another folder
// is counted too.
int CountNamed(const DatabaseObject& root, ObjectType type, const std::wstring& name) {
  int n = 0;
  for (DatabaseObject* o = root.FindFirst(type); o != nullptr; o = DatabaseObject::FindNext(&root, o))
    n += o->GetName() == name ? 1 : 0;
  return n;
}

// The target b plays a synth through its MIDI output mapping; the source a
// uses the same synth with one more library preset and controller, and
// brings an unused audio input and an unused drum machine.
class MergeTest : public TwoProjectsTest {
 protected:
  // The order of these calls fixes the child order that the placement tests expect. Both sides
  // hold a "Synth" definition, mapping and "Warm" preset made with the same arguments, so that
  // they can be recognised as shared.
  MergeTest() {
    targetDevices = AddFolder(*b, L"Devices");
    targetInputs = AddFolder(*targetDevices, L"Audio Inputs");
    AddAudioInputMap(*targetInputs, L"In 1", 0);
    Folder* outputs = AddFolder(*targetDevices, L"MIDI Outputs");
    targetSynth = AddDefinition(*targetDevices, L"Synth");
    AddPreset(*AddFolder(*targetSynth, L"Library"), L"Warm", 6, "abc");
    targetMap = AddInterfaceMap(*outputs, L"Synth", targetSynth, 0);

    Folder* devices = AddFolder(*a, L"Devices");
    AddAudioInputMap(*AddFolder(*devices, L"Audio Inputs"), L"In 2", 1);
    Folder* sourceOutputs = AddFolder(*devices, L"MIDI Outputs");
    DeviceDefinition* synth = AddDefinition(*devices, L"Synth");
    Folder* library = AddFolder(*synth, L"Library");
    AddPreset(*library, L"Warm", 6, "abc");
    bright = AddPreset(*library, L"Bright", 6, "xyz");
    cutoff = AddController(*synth, L"Cutoff", 74);
    sourceMap = AddInterfaceMap(*sourceOutputs, L"Synth", synth, 0);
    // The definition is an argument and is therefore created before the mapping, which is why
    // "Drum machine" precedes "Drums" in the expected lists.
    AddInterfaceMap(*devices, L"Drums", AddDefinition(*devices, L"Drum machine"), 0);

    arrangement = AddArrangement(*a);
    // This track is what makes the source's synth mapping a used one; no track refers to "In 2" or
    // "Drums".
    track = AddTrack(*arrangement, 0, sourceMap);
    track->SetPreset(token, bright);
    AddParamEvent(*arrangement, track, 0, cutoff);
  }

  void Merge(const MergeOptions& options = {}) { MergeObjectTree(token, *a, *b, options); }

  Folder* targetDevices = nullptr;
  Folder* targetInputs = nullptr;
  DeviceDefinition* targetSynth = nullptr;
  DeviceMap* targetMap = nullptr;
  DeviceMap* sourceMap = nullptr;
  Preset* bright = nullptr;
  Parameter* cutoff = nullptr;
  Arrangement* arrangement = nullptr;
  Track* track = nullptr;
};

TEST_F(MergeTest, SharedMappingAndDefinitionAreMergedNotDuplicated) {
  Merge();
  EXPECT_EQ(a->GetChildCount(), 0);
  EXPECT_EQ(arrangement->GetParent(), b.get());
  EXPECT_EQ(CountNamed(*b, ObjectType::DeviceMap, L"Synth"), 1);
  EXPECT_EQ(CountNamed(*b, ObjectType::DeviceDefinition, L"Synth"), 1);
  // The source's own mapping was dropped in favour of the target's, so the track had to be
  // repointed from sourceMap.
  EXPECT_EQ(track->GetDeviceMap(), targetMap);
  // The library preset the target lacked joins its library; the shared one stays single.
  EXPECT_EQ(NamesOfChildren(*targetSynth->GetLibraryFolder(token)), (std::vector<std::wstring>{L"Warm", L"Bright"}));
  // Pointer equality shows that the preset object itself moved and the track's reference stayed
  // valid. The same holds for the controller, which now sits below the target's definition.
  EXPECT_EQ(track->GetPreset(), bright);
  EXPECT_EQ(cutoff->FindEnclosingDeviceDefinition(), targetSynth);
  EXPECT_EQ(cutoff->GetParent()->GetName(), L"MIDI Parameters");
  EXPECT_EQ(static_cast<ParamEvent*>(arrangement->FirstEvent())->GetParameter(), cutoff);
}

TEST_F(MergeTest, DevicesArePlacedInTheTargetsFolders) {
  Merge();
  // Folders of the same name are joined, and inside the joined folder the newcomer follows the
  // target's own entry.
  EXPECT_EQ(NamesOfChildren(*targetInputs), (std::vector<std::wstring>{L"In 1", L"In 2"}));
  // By default the devices new to the target go in front of its existing children, unlike the
  // input mapping inside the joined folder.
  EXPECT_EQ(NamesOfChildren(*targetDevices),
            (std::vector<std::wstring>{L"Drum machine", L"Drums", L"Audio Inputs", L"MIDI Outputs", L"Synth"}));
  EXPECT_EQ(NamesOfChildren(*b), (std::vector<std::wstring>{L"Devices", arrangement->GetName()}));
}

TEST_F(MergeTest, DevicesAtEndFollowTheTargetsOwn) {
  MergeOptions options;
  options.devicesAtEnd = true;
  Merge(options);
  EXPECT_EQ(NamesOfChildren(*targetDevices),
            (std::vector<std::wstring>{L"Audio Inputs", L"MIDI Outputs", L"Synth", L"Drum machine", L"Drums"}));
}

TEST_F(MergeTest, KeepOnlyUsedAddsOnlyUsedDevices) {
  MergeOptions options;
  options.keepOnlyUsed = true;
  Merge(options);
  // Only "In 1" is left, because no track plays "In 2". The unused drum mapping stays out together
  // with its definition.
  EXPECT_EQ(targetInputs->GetChildCount(), 1);
  EXPECT_EQ(CountNamed(*b, ObjectType::DeviceMap, L"Drums"), 0);
  EXPECT_EQ(CountNamed(*b, ObjectType::DeviceDefinition, L"Drum machine"), 0);
  EXPECT_EQ(track->GetDeviceMap(), targetMap);
  // The preset was missing from the target but is in use by the track, so it has to arrive even
  // under this option.
  EXPECT_EQ(track->GetPreset(), bright);
}

TEST_F(MergeTest, SkipPortMapsDropsOnlyUnusedPortMappings) {
  MergeOptions options;
  options.skipPortMaps = true;
  Merge(options);
  EXPECT_EQ(targetInputs->GetChildCount(), 1);
  EXPECT_EQ(CountNamed(*b, ObjectType::DeviceMap, L"Drums"), 1);  // not in a "MIDI Outputs" folder
  EXPECT_EQ(CountNamed(*b, ObjectType::DeviceDefinition, L"Drum machine"), 1);
}

TEST_F(MergeTest, SoundEventsPlayTheTargetsSoundOfTheSameFile) {
  auto addSound = [this](DatabaseObject& parent, const std::wstring& path) {
    auto* sound = Attach(new Sound(token), parent);
    sound->SetFilePath(token, path);
    return sound;
  };
  // The sound's name follows from its path, as no name is set here, so this one is later counted
  // as "Kick".
  Sound* targetKick = addSound(*b, L"C:\\Audio\\Kick.wav");
  addSound(*b, L"");
  // Only the same path, with the same case, is the same file; two unsaved
  // sounds are different sounds.
  Sound* sources[] = {addSound(*a, L"C:\\Audio\\Kick.wav"), addSound(*a, L"C:\\Audio\\kick.wav"),
                      addSound(*a, L"C:\\Audio\\Snare.wav"), addSound(*a, L"")};
  std::vector<Event*> events;
  for (std::int64_t i = 0; i < 4; ++i) {
    auto* e = CreateEventOf<SoundEvent>();
    // Positions 0, 100, 200 and 300 keep the events in the same order as their sources, so one
    // index serves both arrays.
    e->InitFromSampleLength(100 * i, 10, sources[i], track);
    events.push_back(Insert(*arrangement, e));
  }
  Merge();
  // Only the first event changes its source, to the target's kick; the other three keep the very
  // objects they played before.
  const DatabaseObject* played[] = {targetKick, sources[1], sources[2], sources[3]};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(events[i]->GetSource(), played[i]) << i;
  int sounds = 0;
  // The target had two sounds and the source four; one of the four was matched, which leaves 2 + 4
  // - 1 = 5.
  for (DatabaseObject* o = b->FindFirstSound(); o != nullptr; o = DatabaseObject::FindNext(b.get(), o)) {
    EXPECT_EQ(o->GetProject(), b.get());
    ++sounds;
  }
  EXPECT_EQ(sounds, 5);  // the duplicate of the target's kick is gone
  EXPECT_EQ(CountNamed(*b, ObjectType::Sound, L"Kick"), 1);
}

TEST_F(TwoProjectsTest, NotesAreJoinedWithAnEmptyLine) {
  struct Case {
    const wchar_t *target, *source, *joined;
  };
  // The separator appears only between two notes that both have text; with one side empty the
  // other is kept unchanged.
  for (const Case& c : {Case{L"", L"new", L"new"}, Case{L"own", L"", L"own"}, Case{L"own", L"new", L"own\r\n\r\nnew"}}) {
    Owned<Project> target(new Project), source(new Project);
    target->SetNote(token, c.target);
    source->SetNote(token, c.source);
    // Gives the merge a child to move, so the case also shows that joining notes does not stop the
    // objects from arriving.
    AddSequence(*source, L"Riff");
    MergeObjectTree(token, *source, *target, {});
    EXPECT_EQ(target->GetNote(), c.joined);
    EXPECT_EQ(NamesOfChildren(*target), std::vector<std::wstring>{L"Riff"});
  }
}

}  // namespace
