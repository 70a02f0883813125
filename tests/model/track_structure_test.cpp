/*
 * Checks what an arrangement derives from a flat list of tracks with levels: parents, device
 * chains, visibility, silence, record activity and warnings. AddLevels takes one level per track,
 * and t[i] is the track at that place. Many tests change a track and read the derived state at
 * once, so those setters must have brought it up to date before they return, whereas name changes
 * take effect through the SignalQueue. The warning tests write straight into fake device objects,
 * which is why most of them call RebuildTrackStructure before they look at the result.
 */
#include <gtest/gtest.h>

#include "model/arrangement/arrangement.h"
#include "model/arrangement/track_structure_builder.h"
#include "core/signals/signal_queue.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

using StructureTest = ArrangementTest;

TEST_F(StructureTest, ParentsComeFromTheNearestLowerLevel) {
  // The second track jumps from level 0 to 2 and still lands under t[0], since the parent is the
  // nearest earlier track with a lower level. The third, at level 1, looks past it to t[0] as
  // well. With nothing lower before it, t[0] belongs to the master track.
  auto t = AddLevels({0, 2, 1});
  EXPECT_EQ(t[0]->GetParent(), &arrangement->MasterTrack());
  EXPECT_EQ(t[1]->GetParent(), t[0]);
  EXPECT_EQ(t[2]->GetParent(), t[0]);
  EXPECT_EQ(t[0]->Derived().memberCount, 2);
}

TEST_F(StructureTest, OneChildMakesAChainAndLanesMoveUnderItsLastDevice) {
  // All three start out as children of t[0]. Once two of them are parameter tracks, t[1] is the
  // only ordinary child left, and that is what makes the chain.
  auto t = AddLevels({0, 1, 1, 1});
  t[2]->SetParameterTrack(token, true);
  t[3]->SetParameterTrack(token, true);
  EXPECT_EQ(t[0]->GetChainChild(), t[1]);
  EXPECT_TRUE(t[1]->IsChainChild());
  // The lanes still count for t[0], their chain host, although their parent is now t[1].
  EXPECT_EQ(t[0]->Derived().parameterChildCount, 2);
  EXPECT_EQ(t[2]->GetParent(), t[1]);
  EXPECT_EQ(t[2]->GetChainHost(), t[0]);
  EXPECT_EQ(t[1]->FirstChild(), t[2]);
  EXPECT_EQ(t[1]->NextChild(t[2]), t[3]);
  EXPECT_EQ(t[1]->ChainTop(), t[0]);
  // The end of the chain takes the lanes, so the top no longer accepts child tracks.
  EXPECT_FALSE(t[0]->CanHaveChildTracks());
}

TEST_F(StructureTest, GroupAndCompositeTracksFormNoChain) {
  // Each parent has a single child, which would otherwise make a chain. Only the child of the
  // composite track is a take.
  auto t = AddLevels({0, 1, 0, 1});
  t[0]->SetGroupTrack(token, true);
  t[2]->SetCompositeTrack(token, true);
  EXPECT_EQ(t[0]->GetChainChild(), nullptr);
  EXPECT_FALSE(t[1]->IsChainChild());
  EXPECT_TRUE(t[0]->CanHaveChildTracks());
  EXPECT_TRUE(t[3]->IsTake());
  EXPECT_FALSE(t[1]->IsTake());
}

TEST_F(StructureTest, TagFilterHonoursInheritedTags) {
  auto t = AddLevels({0, 1});
  t[0]->SetGroupTrack(token, true);
  arrangement->SetTagCount(token, 2);
  // Group and child carry different tags, so the child can pass a filter on tag 0 only by
  // inheriting it.
  t[0]->SetTags(token, 1u << 0);
  t[1]->SetTags(token, 1u << 1);
  arrangement->SetTagFilter(token, 0, true);
  EXPECT_TRUE(t[1]->hidden);
  // With these flags the child counts as carrying its parent's tag 0, and the filter shows it
  // again.
  arrangement->SetTagDefinition(token, 0, TagDefinition{L"", false, true, true});
  EXPECT_FALSE(t[0]->hidden);
  EXPECT_FALSE(t[1]->hidden);
  EXPECT_EQ(arrangement->Structure().visibleCount, 2);
}

TEST_F(StructureTest, HiddenChildrenShareTheParentsVisibleIndex) {
  auto t = AddLevels({0, 1, 1, 0});
  t[0]->SetGroupTrack(token, true);
  t[0]->SetChildTracksHidden(token, true);
  EXPECT_TRUE(t[1]->hidden);
  EXPECT_TRUE(t[2]->hidden);
  // Hidden tracks use up no index of their own, so t[3] comes next with 1.
  EXPECT_EQ(t[1]->displayIndex, t[0]->displayIndex);
  EXPECT_EQ(t[3]->displayIndex, 1);
  // Hidden children are a different state from collapsed ones and must not be reported as such.
  EXPECT_TRUE(t[0]->HasCollapsedDescendant() == false);
}

TEST_F(StructureTest, SoloSilencesTheOthersAndOpensTheSoloPath) {
  auto t = AddLevels({0, 1, 0, 0});
  t[0]->SetGroupTrack(token, true);
  t[1]->SetSolo(token, true);
  EXPECT_EQ(arrangement->Structure().soloedCount, 1);
  EXPECT_FALSE(t[1]->silent);
  // The group lies on the way from the soloed child to the output. Silencing it would cut the
  // child off, so it stays open without being counted as soloed.
  EXPECT_TRUE(t[0]->Derived().soloPath);
  EXPECT_FALSE(t[0]->silent);
  EXPECT_TRUE(t[2]->silent);
  EXPECT_TRUE(t[3]->silent);
  // The solo on the child outweighs a mute on the track above it.
  t[0]->SetMute(token, true);  // the soloed track's chain host
  EXPECT_FALSE(t[1]->silent);
}

TEST_F(StructureTest, MuteSilencesTheChainTop) {
  auto t = AddLevels({0, 1});
  t[1]->SetMute(token, true);
  // The two tracks form one chain, so a mute on the child silences the top too. The count below
  // covers the muted track alone, not the two silent ones.
  EXPECT_TRUE(t[0]->silent);
  EXPECT_TRUE(t[1]->silent);
  EXPECT_EQ(arrangement->Structure().mutedCount, 1);
}

TEST_F(StructureTest, SoloedGroupSolosItsChildren) {
  auto t = AddLevels({0, 1, 1, 0});
  t[0]->SetGroupTrack(token, true);
  t[0]->SetSolo(token, true);
  // The child's own solo was never set; the state comes down from the group.
  EXPECT_TRUE(t[1]->Derived().soloed);
  EXPECT_FALSE(t[2]->silent);
  EXPECT_TRUE(t[3]->silent);
}

TEST_F(StructureTest, RecordArmActivatesTheChainHosts) {
  auto t = AddLevels({0, 1});
  t[1]->SetRecordArm(token, true);
  EXPECT_TRUE(t[1]->Derived().recordActive);
  // The chain host has to run for its armed child to record, yet only the armed track is counted.
  EXPECT_TRUE(t[0]->Derived().recordActive);
  EXPECT_EQ(arrangement->Structure().armedCount, 1);
}

TEST_F(StructureTest, RebuildEmitsStructureChangedAndTellsChangedTracks) {
  auto t = AddLevels({0, 0});
  // The probes are made after the tracks, so signals from the setup are not counted.
  SignalProbe structure(arrangement->StructureChanged), other(t[1]->Changed);
  t[0]->SetSolo(token, true);
  EXPECT_EQ(structure.count, 1);
  EXPECT_EQ(other.count, 1);  // it fell silent
}

TEST_F(StructureTest, TrackSignalsQueueOneRebuildUntilTheTrackLeaves) {
  auto t = AddLevels({0, 0});
  // Delivers what adding the tracks has queued; otherwise that rebuild would be counted with the
  // one under test.
  SignalQueue::DeliverPending();
  SignalProbe structure(arrangement->StructureChanged);
  // Two renames before one delivery must share a single rebuild.
  t[0]->SetName(token, L"A");
  t[1]->SetName(token, L"B");
  SignalQueue::DeliverPending();
  EXPECT_EQ(structure.count, 1);
  arrangement->RemoveTrack(token, t[1], false);
  // Delivers what the removal itself causes and then resets the count, so that anything counted
  // later can only come from the rename.
  SignalQueue::DeliverPending();
  structure.count = 0;
  t[1]->SetName(token, L"C");
  SignalQueue::DeliverPending();
  EXPECT_EQ(structure.count, 0);
  // The track was taken out without being destroyed, so the test has to delete it.
  delete t[1];
}

// Warnings need device mappings.
class WarningTest : public ArrangementTest {
 protected:
  FakeDeviceObject* Definition() { return MakeObject(ObjectType::DeviceDefinition); }
  FakeDeviceObject* Map(const DatabaseObject* definition = nullptr) {
    FakeDeviceObject* m = MakeObject(ObjectType::DeviceMap);
    m->definition = definition;
    return m;
  }
  // The parent ties the preset to a device definition. The kind decides which presets can
  // conflict: two of kind 1 on one device, or kinds 2 and 3 on one MIDI channel.
  FakeDeviceObject* PresetIn(DatabaseObject* definition, int kind) {
    FakeDeviceObject* p = MakeObject(ObjectType::Preset, definition);
    p->kind = kind;
    return p;
  }
  // The result is a set of bits. Tests mask it when other warnings may be present and compare it
  // whole when there must be none.
  static std::uint32_t W(const Track* t) { return t->Derived().warnings; }
};

TEST_F(WarningTest, SharedAudioMappingWarnsOnTheSecondTrack) {
  FakeDeviceObject* map = Map();
  map->audioChannels = true;
  auto t = AddLevels({0, 0});
  t[0]->SetDeviceMap(token, map);
  t[1]->SetDeviceMap(token, map);
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[0]) & track_warning::kSharedMapping, 0u);
  EXPECT_NE(W(t[1]) & track_warning::kSharedMapping, 0u);
  EXPECT_TRUE(t[1]->silent);  // low-byte warnings silence the track
  EXPECT_EQ(t[0]->Derived().mappingGroup, t[1]->Derived().mappingGroup);
  // A bus may serve several tracks, so the warning goes away. The field is written directly, and
  // the rebuild makes the arrangement see it.
  map->kind = mapping_kind::kBus;
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[1]), 0u);
}

TEST_F(WarningTest, SameDeviceAboveInTheChainIsARoutingLoop) {
  FakeDeviceObject* map = Map();
  // t[1] is the chain child of t[0], so the same map on both would feed the device its own output.
  auto t = AddLevels({0, 1});
  t[0]->SetDeviceMap(token, map);
  t[1]->SetDeviceMap(token, map);
  arrangement->RebuildTrackStructure(token);
  EXPECT_NE(W(t[1]) & track_warning::kRoutingLoop, 0u);
  EXPECT_NE(t[0]->Derived().deviceGroup, 0);
}

TEST_F(WarningTest, SecondProgramPresetOnOneDeviceConflicts) {
  FakeDeviceObject* definition = Definition();
  FakeDeviceObject* device = Map(definition);
  FakeDeviceObject* second = Map(definition);
  // The maps are two objects but stand for one device, and it is the device that counts for the
  // conflict.
  second->device = device;
  auto t = AddLevels({0, 0});
  t[0]->SetDeviceMap(token, device);
  t[1]->SetDeviceMap(token, second);
  t[0]->SetPreset(token, PresetIn(definition, 1));
  t[1]->SetPreset(token, PresetIn(definition, 1));
  arrangement->RebuildTrackStructure(token);
  // The first track in order keeps its preset without a warning; only the later one is marked.
  EXPECT_EQ(W(t[0]), 0u);
  EXPECT_EQ(W(t[1]), track_warning::kPresetConflict);
}

TEST_F(WarningTest, ProgramChangePresetsConflictOnOneChannel) {
  FakeDeviceObject* definition = Definition();
  FakeDeviceObject* a = Map(definition);
  FakeDeviceObject* b = Map(definition);
  b->device = a;
  // Same device, port and channel: program changes from both tracks would reach the same receiver.
  for (FakeDeviceObject* m : {a, b}) {
    m->midiOutput = true;
    m->midiPort = 2;
    m->midiChannel = 9;
  }
  auto t = AddLevels({0, 0});
  t[0]->SetDeviceMap(token, a);
  t[1]->SetDeviceMap(token, b);
  t[0]->SetPreset(token, PresetIn(definition, 2));
  t[1]->SetPreset(token, PresetIn(definition, 3));
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[1]), track_warning::kPresetConflict);
  // A different channel ends the conflict, although both maps still stand for the same device.
  b->midiChannel = 10;
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[1]), 0u);
}

TEST_F(WarningTest, PresetOfAnotherDeviceAndPresetWithoutOwnMapping) {
  FakeDeviceObject* definition = Definition();
  FakeDeviceObject* other = Definition();
  auto t = AddLevels({0, 1});
  t[0]->SetDeviceMap(token, Map(definition));
  t[0]->SetPreset(token, PresetIn(other, 0));
  // This preset does belong to the definition mapped on t[0], but t[1] has no map of its own,
  // which gives a different warning.
  t[1]->SetPreset(token, PresetIn(definition, 2));
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[0]), track_warning::kPresetOfOtherDevice);
  EXPECT_EQ(W(t[1]), track_warning::kPresetWithoutOwnMapping);
}

TEST_F(WarningTest, HostedDevicesWithoutInstanceOrPreset) {
  FakeDeviceObject* unlinked = Map();
  unlinked->kind = mapping_kind::kPlugin;
  FakeDeviceObject* linked = Map();
  linked->kind = mapping_kind::kPlugin;
  linked->instance = 0;
  auto t = AddLevels({0, 0, 0});
  t[0]->SetDeviceMap(token, unlinked);
  t[1]->SetDeviceMap(token, linked);
  t[2]->SetDeviceMap(token, linked);
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[0]), track_warning::kNoInstanceOrPreset);
  // These two tracks share one map, so the test looks at this bit alone and allows others.
  EXPECT_NE(W(t[1]) & track_warning::kNoInstanceOrPreset, 0u);
  EXPECT_NE(W(t[2]) & track_warning::kNoInstanceOrPreset, 0u);
}

TEST_F(WarningTest, ParametersOfOtherDevicesAndDoubleAutomation) {
  FakeDeviceObject* definition = Definition();
  FakeDeviceObject* parameter = MakeObject(ObjectType::Parameter, definition);
  // Made without a parent, so it belongs to no device definition and cannot match the one mapped
  // on t[0].
  FakeDeviceObject* stray = MakeObject(ObjectType::Parameter);
  auto t = AddLevels({0, 1, 1, 1});
  t[0]->SetDeviceMap(token, Map(definition));
  t[1]->SetParameter(token, parameter);
  t[2]->SetParameter(token, parameter);
  t[3]->SetParameter(token, stray);
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[1]), 0u);
  // The first lane keeps the parameter; the second one on it is warned about and silenced.
  EXPECT_EQ(W(t[2]), track_warning::kParameterConflict);
  EXPECT_TRUE(t[2]->silent);
  EXPECT_EQ(W(t[3]), track_warning::kParameterOfOtherDevice);
}

TEST_F(WarningTest, LevelParameterNeedsAnAudioTrack) {
  FakeDeviceObject* level = MakeObject(ObjectType::Parameter);
  level->kind = 4;
  auto t = AddLevels({0, 1});
  t[1]->SetParameter(token, level);
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[1]), track_warning::kParameterOfOtherDevice);
  // No rebuild is requested here: switching the fader controls on must refresh the child's
  // warnings by itself.
  t[0]->SetFaderControls(token, true, false, 0, -4800, 0);
  EXPECT_EQ(W(t[1]), 0u);
}

TEST_F(WarningTest, AudioWithoutOutputAndBounceWithAudioInput) {
  // This map has no audio channels, so the stereo effect below it in the chain has nowhere to send
  // its sound, and the warning falls on the effect's track.
  FakeDeviceObject* noOutput = Map();
  FakeDeviceObject* effect = Map();
  effect->inputLayout = channel_layout::kStereo;
  effect->outputLayout = channel_layout::kStereo;
  effect->audioChannels = true;
  FakeDeviceObject* input = Map();
  input->audioInput = true;
  auto t = AddLevels({0, 1, 0});
  t[0]->SetDeviceMap(token, noOutput);
  t[1]->SetDeviceMap(token, effect);
  t[2]->SetInputMap(token, input);
  t[2]->SetBounceEnabled(token, true);
  EXPECT_EQ(W(t[1]), track_warning::kNoAudioOutput);
  EXPECT_EQ(W(t[2]), track_warning::kBounceWithAudioInput);
}

TEST_F(WarningTest, AutoInputFollowsTheFocusToTheChainEnd) {
  FakeDeviceObject* midiIn = Map();
  FakeDeviceObject* synth = Map();
  synth->midiOutput = true;
  auto t = AddLevels({0, 1});
  t[1]->SetDeviceMap(token, synth);
  arrangement->SetAutoMidiInputMap(token, midiIn);
  // The focus is on the chain top, but the input goes to t[1], the end of the chain, which holds
  // the synth. FindInputMap then yields the automatic map, as t[1] has none of its own.
  arrangement->SetFocusTrack(token, t[0]);
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(arrangement->GetAutoInputTrack(), t[1]);
  EXPECT_TRUE(arrangement->IsAutoInputMidi());
  EXPECT_EQ(t[1]->FindInputMap(), midiIn);
}

}  // namespace
