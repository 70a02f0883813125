/*
 * Checks what a rebuild of an arrangement's track structure derives from track levels, flags,
 * device mappings, presets and parameters: parents, chains, visibility, silence and warning bits.
 * Tests create tracks with AddLevels, change them through setters that take the fixture's token,
 * and read the results from Derived(), from members such as hidden and silent, or from the totals
 * in Structure(). Many read straight after a setter, while most tests that assign device mappings
 * call RebuildTrackStructure first. Tests that loop over cases delete their tracks at the end of
 * each round, so that one round's tracks cannot cause warnings in the next.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "model/arrangement/arrangement.h"
#include "model/arrangement/track_structure_builder.h"
#include "core/signals/signal_queue.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

using StructureTest = ArrangementTest;

// The level 2 track skips a level and still lands under t[0]. For t[2] at level 1 the search goes
// back past the level 2 track, because its parent must have a lower level. With nothing lower
// before it, t[0] falls to the master track.
TEST_F(StructureTest, ParentsComeFromTheNearestLowerLevel) {
  auto t = AddLevels({0, 2, 1});
  EXPECT_EQ(t[0]->GetParent(), &arrangement->MasterTrack());
  EXPECT_EQ(t[1]->GetParent(), t[0]);
  EXPECT_EQ(t[2]->GetParent(), t[0]);
  // The count takes in the two tracks below and leaves out t[0] itself.
  EXPECT_EQ(t[0]->Derived().memberCount, 2);
}

TEST_F(StructureTest, OneChildMakesAChainAndLanesMoveUnderItsLastDevice) {
  // Three level 1 tracks follow t[0], but two are turned into parameter tracks, which do not count
  // as devices. That leaves t[1] as the single child, and a single child is what forms a chain.
  auto t = AddLevels({0, 1, 1, 1});
  t[2]->SetParameterTrack(token, true);
  t[3]->SetParameterTrack(token, true);
  EXPECT_EQ(t[0]->GetChainChild(), t[1]);
  EXPECT_TRUE(t[1]->IsChainChild());
  EXPECT_EQ(t[0]->Derived().parameterChildCount, 2);
  // Both lanes keep level 1, the same as t[1], yet get it as their parent because it is the last
  // device of the chain. Their host and the lane count stay with t[0].
  EXPECT_EQ(t[2]->GetParent(), t[1]);
  EXPECT_EQ(t[2]->GetChainHost(), t[0]);
  EXPECT_EQ(t[1]->FirstChild(), t[2]);
  EXPECT_EQ(t[1]->NextChild(t[2]), t[3]);
  EXPECT_EQ(t[1]->ChainTop(), t[0]);
  EXPECT_FALSE(t[0]->CanHaveChildTracks());
}

TEST_F(StructureTest, GroupAndCompositeTracksFormNoChain) {
  // Without the two flags each 0, 1 pair would become a chain, as in the mute test below.
  auto t = AddLevels({0, 1, 0, 1});
  t[0]->SetGroupTrack(token, true);
  t[2]->SetCompositeTrack(token, true);
  EXPECT_EQ(t[0]->GetChainChild(), nullptr);
  EXPECT_FALSE(t[1]->IsChainChild());
  EXPECT_TRUE(t[0]->CanHaveChildTracks());
  // The kind of parent decides: a child of a composite track is a take, a child of a group is not.
  EXPECT_TRUE(t[3]->IsTake());
  EXPECT_FALSE(t[1]->IsTake());
}

TEST_F(StructureTest, TagFilterHonoursInheritedTags) {
  auto t = AddLevels({0, 1});
  t[0]->SetGroupTrack(token, true);
  arrangement->SetTagCount(token, 2);
  t[0]->SetTags(token, 1u << 0);
  t[1]->SetTags(token, 1u << 1);
  // The filter asks for tag 0, mask 1. t[1] carries only tag 1, mask 2, so it is hidden although
  // its group has the wanted tag.
  arrangement->SetTagFilter(token, 0, true);
  EXPECT_TRUE(t[1]->hidden);
  // Replacing the definition of tag 0 lets it pass down to children. t[1] then counts as having
  // tags 0 and 1, mask 3, and passes the filter without a change to its own tags.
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
  // Hidden tracks use up no index. The two children take the index of t[0], so t[3] gets 1 and not
  // 3.
  EXPECT_EQ(t[1]->displayIndex, t[0]->displayIndex);
  EXPECT_EQ(t[3]->displayIndex, 1);
  // This asks about tracks below t[0] that are collapsed themselves; hiding its own children does
  // not make it true.
  EXPECT_TRUE(t[0]->HasCollapsedDescendant() == false);
}

TEST_F(StructureTest, SoloSilencesTheOthersAndOpensTheSoloPath) {
  auto t = AddLevels({0, 1, 0, 0});
  t[0]->SetGroupTrack(token, true);
  t[1]->SetSolo(token, true);
  // Only the track with the solo flag counts, not the group on its solo path.
  EXPECT_EQ(arrangement->Structure().soloedCount, 1);
  EXPECT_FALSE(t[1]->silent);
  // t[0] is not soloed, but it lies above the soloed track, so it has to stay audible as well.
  EXPECT_TRUE(t[0]->Derived().soloPath);
  EXPECT_FALSE(t[0]->silent);
  EXPECT_TRUE(t[2]->silent);
  EXPECT_TRUE(t[3]->silent);
  t[0]->SetMute(token, true);  // the soloed track's chain host
  EXPECT_FALSE(t[1]->silent);
}

// t[0] has one child and is no group, so the two form a chain and a mute on the child reaches up
// to the host. The muted count stays at 1 because only one track has the flag set.
TEST_F(StructureTest, MuteSilencesTheChainTop) {
  auto t = AddLevels({0, 1});
  t[1]->SetMute(token, true);
  EXPECT_TRUE(t[0]->silent);
  EXPECT_TRUE(t[1]->silent);
  EXPECT_EQ(arrangement->Structure().mutedCount, 1);
}

TEST_F(StructureTest, SoloedGroupSolosItsChildren) {
  auto t = AddLevels({0, 1, 1, 0});
  t[0]->SetGroupTrack(token, true);
  t[0]->SetSolo(token, true);
  // The derived flag includes a solo inherited from the group; t[1] was never soloed itself.
  EXPECT_TRUE(t[1]->Derived().soloed);
  EXPECT_FALSE(t[2]->silent);
  EXPECT_TRUE(t[3]->silent);
}

// Being active for recording passes up the chain to the host, while the armed count still covers
// only the track that was armed.
TEST_F(StructureTest, RecordArmActivatesTheChainHosts) {
  auto t = AddLevels({0, 1});
  t[1]->SetRecordArm(token, true);
  EXPECT_TRUE(t[1]->Derived().recordActive);
  EXPECT_TRUE(t[0]->Derived().recordActive);
  EXPECT_EQ(arrangement->Structure().armedCount, 1);
}

TEST_F(StructureTest, RebuildEmitsStructureChangedAndTellsChangedTracks) {
  auto t = AddLevels({0, 0});
  // The probes are made after the tracks, so signals from adding them are not counted. The counts
  // are read without DeliverPending, which means that a solo change rebuilds at once.
  SignalProbe structure(arrangement->StructureChanged), other(t[1]->Changed);
  t[0]->SetSolo(token, true);
  EXPECT_EQ(structure.count, 1);
  EXPECT_EQ(other.count, 1);  // it fell silent
}

TEST_F(StructureTest, TrackSignalsQueueOneRebuildUntilTheTrackLeaves) {
  auto t = AddLevels({0, 0});
  // Clears out what adding the tracks has queued, so that the probe counts only the rebuild caused
  // by the names.
  SignalQueue::DeliverPending();
  SignalProbe structure(arrangement->StructureChanged);
  t[0]->SetName(token, L"A");
  t[1]->SetName(token, L"B");
  SignalQueue::DeliverPending();
  // Two name changes before one delivery share a single rebuild.
  EXPECT_EQ(structure.count, 1);
  arrangement->RemoveTrack(token, t[1], false);
  // Delivers what the removal queued before the count is reset; otherwise it would be mistaken for
  // a reaction to the next name change.
  SignalQueue::DeliverPending();
  structure.count = 0;
  t[1]->SetName(token, L"C");
  SignalQueue::DeliverPending();
  EXPECT_EQ(structure.count, 0);
  // The removal left the track alive and outside the arrangement, so the test has to free it.
  delete t[1];
}

// Warnings come from the real device mappings, presets and parameters.
class WarningTest : public ArrangementTest {
 protected:
  DeviceDefinition* Definition() { return MakeObject<DeviceDefinition>(); }
  // An interface mapping; with a definition it is instance 0 of that device.
  DeviceMap* Map(DeviceDefinition* definition = nullptr) {
    auto* m = MakeObject<DeviceMap>();
    if (definition != nullptr) {
      m->SetDeviceDefinition(token, definition);
      m->SetInterfaceIndex(token, 0);
    }
    return m;
  }
  // Callers pass 0 for a side without channels, as in AudioMap(0, kStereo) for a mapping that only
  // plays.
  DeviceMap* AudioMap(ChannelLayout in, ChannelLayout out) {
    DeviceMap* m = Map();
    m->EnableAudio(token);
    m->SetAudioInputChannels(token, in, 0);
    m->SetAudioOutputChannels(token, out, 0);
    return m;
  }
  // Index -1 gives a mapping linked to no instance, and 0 or more names one. File and id are
  // fixed, so mappings differ only by definition and index.
  DeviceMap* PluginMap(DeviceDefinition* definition, std::int32_t index) {
    auto* m = MakeObject<DeviceMap>();
    m->SetDeviceDefinition(token, definition);
    m->SetPluginFile(token, L"synth.dll", 7, index);
    return m;
  }
  // The definition passed here decides which device the preset belongs to. Passing another
  // definition than the track's mapping has is how a test gets a foreign preset.
  Preset* PresetIn(DatabaseObject* definition, std::int32_t kind) {
    auto* p = MakeObject<Preset>(definition);
    p->SetKind(token, kind);
    return p;
  }
  // Compare the whole value to prove that no other warning is set; mask it with one bit where
  // others may appear as well.
  static std::uint32_t W(const Track* t) { return t->Derived().warnings; }
};

TEST_F(WarningTest, SharedAudioMappingWarnsOnTheSecondTrack) {
  DeviceMap* map = AudioMap(0, channel_layout::kStereo);
  auto t = AddLevels({0, 0});
  t[0]->SetDeviceMap(token, map);
  t[1]->SetDeviceMap(token, map);
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[0]) & track_warning::kSharedMapping, 0u);
  EXPECT_NE(W(t[1]) & track_warning::kSharedMapping, 0u);
  EXPECT_TRUE(t[1]->silent);  // low-byte warnings silence the track
  // Both tracks are in the mapping's group, though only the later one gets the warning.
  EXPECT_EQ(t[0]->Derived().mappingGroup, t[1]->Derived().mappingGroup);
  // Busses may be shared: with a bus index the same mapping on two tracks gives no warning at all.
  map->SetBusIndex(token, 0);
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[1]), 0u);
}

TEST_F(WarningTest, SameDeviceAboveInTheChainIsARoutingLoop) {
  DeviceDefinition* definition = Definition();
  DeviceMap* map = Map();
  auto t = AddLevels({0, 1, 0, 1});
  t[0]->SetDeviceMap(token, map);
  // Here the loop comes from one mapping object used by both host and child, while the second pair
  // uses two objects.
  t[1]->SetDeviceMap(token, map);
  // Two mappings of one interface instance are one device too.
  t[2]->SetDeviceMap(token, Map(definition));
  t[3]->SetDeviceMap(token, Map(definition));
  arrangement->RebuildTrackStructure(token);
  EXPECT_NE(W(t[1]) & track_warning::kRoutingLoop, 0u);
  EXPECT_NE(W(t[3]) & track_warning::kRoutingLoop, 0u);
  EXPECT_NE(t[0]->Derived().deviceGroup, 0);
  // The two chains use different devices, so their groups must not fall together.
  EXPECT_NE(t[2]->Derived().deviceGroup, t[0]->Derived().deviceGroup);
}

TEST_F(WarningTest, SecondPresetOfASortOnOneDeviceConflicts) {
  const std::int32_t kinds[] = {preset_kind::kPluginProgram, preset_kind::kSysEx, preset_kind::kLocalBank};
  for (std::int32_t kind : kinds) {
    // A new definition for each kind keeps the presets of earlier rounds out of the comparison.
    DeviceDefinition* definition = Definition();
    auto t = AddLevels({0, 0});
    t[0]->SetDeviceMap(token, Map(definition));
    t[1]->SetDeviceMap(token, Map(definition));
    t[0]->SetPreset(token, PresetIn(definition, kind));
    t[1]->SetPreset(token, PresetIn(definition, kind));
    arrangement->RebuildTrackStructure(token);
    // The earlier track keeps its preset without a warning, and the conflict is reported on the
    // later one only. The tracks are siblings, so sharing a device makes no routing loop.
    EXPECT_EQ(W(t[0]), 0u) << kind;
    EXPECT_EQ(W(t[1]), track_warning::kPresetConflict) << kind;
    for (Track* track : t) track->DeleteSelf(token);
  }
}

TEST_F(WarningTest, ProgramChangePresetsConflictOnOnePortAndChannel) {
  const struct {
    const wchar_t* portA;
    std::uint8_t channelA;
    const wchar_t* portB;
    std::uint8_t channelB;
    bool conflict;
  } cases[] = {
      {L"Out 2", 9, L"Out 2", 9, true},
      {L"Out 2", 9, L"Out 2", 10, false},
      {L"Out 2", 9, L"Out 3", 9, false},
      {L"", 0, L"", 0, true},  // both on any available port
  };
  for (const auto& c : cases) {
    DeviceDefinition* definition = Definition();
    DeviceMap* a = Map(definition);
    DeviceMap* b = Map(definition);
    // Both tuples deduce to the same type, which a braced list in a range-based for needs.
    for (auto [map, port, channel] : {std::tuple{a, c.portA, c.channelA}, std::tuple{b, c.portB, c.channelB}}) {
      // An empty port name turns MIDI output on without naming a port.
      if (*port != 0) map->SetMidiOutputPort(token, port);
      else map->EnableMidiOutput(token);
      map->SetMidiOutputChannel(token, channel);
    }
    auto t = AddLevels({0, 0});
    t[0]->SetDeviceMap(token, a);
    t[1]->SetDeviceMap(token, b);
    t[0]->SetPreset(token, PresetIn(definition, preset_kind::kProgramChange));
    // The kinds differ on purpose: a program change and a bank select preset still compete for the
    // same channel.
    t[1]->SetPreset(token, PresetIn(definition, preset_kind::kProgramBankMsb));
    arrangement->RebuildTrackStructure(token);
    // Port and channel must both match: "Out 2" with channels 9 and 10 gives no conflict, nor does
    // channel 9 on "Out 2" and "Out 3". The int conversion makes the channel print as a number and
    // not as a character.
    EXPECT_EQ(W(t[1]), c.conflict ? track_warning::kPresetConflict : 0u) << c.portB << int{c.channelB};
    for (Track* track : t) track->DeleteSelf(token);
  }
}

TEST_F(WarningTest, PresetOfAnotherDeviceAndPresetWithoutOwnMapping) {
  DeviceDefinition* definition = Definition();
  DeviceDefinition* other = Definition();
  auto t = AddLevels({0, 1});
  t[0]->SetDeviceMap(token, Map(definition));
  t[0]->SetPreset(token, PresetIn(other, preset_kind::kNone));
  // The preset fits the host's device, but t[1] has no mapping of its own, and the host's does not
  // stand in for it.
  t[1]->SetPreset(token, PresetIn(definition, preset_kind::kProgramChange));
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[0]), track_warning::kPresetOfOtherDevice);
  EXPECT_EQ(W(t[1]), track_warning::kPresetWithoutOwnMapping);
}

TEST_F(WarningTest, HostedDevicesWithoutInstanceOrPreset) {
  DeviceDefinition* definition = Definition();
  DeviceMap* unlinked = PluginMap(definition, -1);
  DeviceMap* linked = PluginMap(definition, 0);
  DeviceMap* reWire = MakeObject<DeviceMap>();
  reWire->SetReWireDevice(token, L"Drums");
  auto t = AddLevels({0, 0, 0, 0});
  t[0]->SetDeviceMap(token, unlinked);
  t[1]->SetDeviceMap(token, linked);
  t[2]->SetDeviceMap(token, linked);
  t[3]->SetDeviceMap(token, reWire);
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[0]), track_warning::kNoInstanceOrPreset);
  // Masked, because t[1] and t[2] share a mapping and may carry further warnings.
  EXPECT_NE(W(t[1]) & track_warning::kNoInstanceOrPreset, 0u);
  EXPECT_NE(W(t[2]) & track_warning::kNoInstanceOrPreset, 0u);
  EXPECT_EQ(W(t[3]), 0u);
  t[0]->SetPreset(token, PresetIn(definition, preset_kind::kPluginState));
  // One preset serves both users of the linked instance, so t[2] loses the warning without getting
  // a preset.
  t[1]->SetPreset(token, PresetIn(definition, preset_kind::kPluginProgram));
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[0]), 0u);
  EXPECT_EQ(W(t[2]) & track_warning::kNoInstanceOrPreset, 0u);
}

TEST_F(WarningTest, ParametersOfOtherDevicesAndDoubleAutomation) {
  DeviceDefinition* definition = Definition();
  auto* parameter = MakeObject<Parameter>(definition);
  // Made without a definition, so it cannot belong to the device of t[0].
  auto* stray = MakeObject<Parameter>();
  auto t = AddLevels({0, 1, 1, 1});
  t[0]->SetDeviceMap(token, Map(definition));
  t[1]->SetParameter(token, parameter);
  t[2]->SetParameter(token, parameter);
  t[3]->SetParameter(token, stray);
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(W(t[1]), 0u);
  // The first track on a parameter keeps it; the second is marked and silenced.
  EXPECT_EQ(W(t[2]), track_warning::kParameterConflict);
  EXPECT_TRUE(t[2]->silent);
  EXPECT_EQ(W(t[3]), track_warning::kParameterOfOtherDevice);
}

TEST_F(WarningTest, MixerParametersNeedAnAudioTrack) {
  for (std::uint8_t kind : {parameter_kind::kLevel, parameter_kind::kPan, parameter_kind::kSend}) {
    auto* parameter = MakeObject<Parameter>();
    parameter->SetKind(token, kind);
    auto t = AddLevels({0, 1});
    t[1]->SetParameter(token, parameter);
    arrangement->RebuildTrackStructure(token);
    EXPECT_EQ(W(t[1]), track_warning::kParameterOfOtherDevice) << int{kind};
    // Fader controls make t[0] an audio track, which gives the ownerless level, pan and send
    // parameters something to act on. The warning goes without an explicit rebuild.
    t[0]->SetFaderControls(token, true, false, 0, -4800, 0);
    EXPECT_EQ(W(t[1]), 0u) << int{kind};
    for (Track* track : t) track->DeleteSelf(token);
  }
}

TEST_F(WarningTest, AudioWithoutOutputAndBounceWithAudioInput) {
  DeviceMap* input = AudioMap(channel_layout::kStereo, 0);
  // Guards the setup: if this were no audio input mapping, the bounce check below would prove
  // nothing.
  ASSERT_TRUE(input->IsAudioInputMap());
  auto t = AddLevels({0, 1, 0});
  t[0]->SetDeviceMap(token, Map());
  // t[1] can produce audio, but the mapping of its host t[0] has none, so the audio has no way
  // out.
  t[1]->SetDeviceMap(token, AudioMap(channel_layout::kStereo, channel_layout::kStereo));
  t[2]->SetInputMap(token, input);
  t[2]->SetBounceEnabled(token, true);
  EXPECT_EQ(W(t[1]), track_warning::kNoAudioOutput);
  EXPECT_EQ(W(t[2]), track_warning::kBounceWithAudioInput);
}

TEST_F(WarningTest, AutoInputFollowsTheFocusToTheChainEnd) {
  DeviceMap* midiIn = Map();
  midiIn->SetMidiInputPort(token, L"Keys");
  DeviceMap* synth = Map();
  synth->SetMidiOutputPort(token, L"Synth");
  auto t = AddLevels({0, 1});
  t[1]->SetDeviceMap(token, synth);
  arrangement->SetAutoMidiInputMap(token, midiIn);
  arrangement->SetFocusTrack(token, t[0]);
  arrangement->RebuildTrackStructure(token);
  // The focus is on t[0], but the input goes to the last track of its chain, where the synth is.
  EXPECT_EQ(arrangement->GetAutoInputTrack(), t[1]);
  EXPECT_TRUE(arrangement->IsAutoInputMidi());
  // t[1] has no input mapping set, so the lookup falls back to the automatic one.
  EXPECT_EQ(t[1]->FindInputMap(), midiIn);
}

}  // namespace

namespace {

// The tracks of a new project: "Master Output" plays the interface out,
// "Master" groups the audio tracks; each with fader controls pans when
// what it plays into is mono or stereo.
TEST_F(WarningTest, TracksPanIntoAMonoOrStereoOutput) {
  struct Case {
    ChannelLayout output;
    bool pans;
  } cases[] = {
      {channel_layout::kStereo, true},
      {channel_layout::kMono, false},  // no front pair to pan over
      {0x0600003F, false},             // 5.1: a stereo pan does not apply
  };
  for (const Case& c : cases) {
    auto t = AddLevels({0, 1, 2});
    t[0]->SetDeviceMap(token, AudioMap(0, c.output));
    t[0]->SetMeters(token, true, true);
    t[1]->SetGroupTrack(token, true);
    t[1]->SetFaderControls(token, true, true, 0, -4800, 0);
    t[2]->SetFaderControls(token, true, true, 0, -4800, 0);
    arrangement->RebuildTrackStructure(token);
    // Neither track has a mapping of its own. Both depend on the output layout of t[0], which t[2]
    // reaches through the group, and only the stereo case expects true.
    EXPECT_EQ(t[1]->Derived().pannable, c.pans) << std::hex << c.output;
    EXPECT_EQ(t[2]->Derived().pannable, c.pans) << std::hex << c.output;
    for (Track* track : t) track->DeleteSelf(token);
  }
}

}  // namespace
