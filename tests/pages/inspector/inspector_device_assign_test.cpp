// Where the Device panel puts a mapping, against a real arrangement: the
// track itself, the top of its chain, a new effect track over it, or the
// track its take lanes belong to, each as one undo step.
#include <gtest/gtest.h>

#include <string>

#include "pages/inspector/inspector_device_assign.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

class DeviceAssignTest : public ArrangementTest {
 protected:
  DeviceAssignTest() {
    // Two top-level tracks keep the master's output chain out of the way.
    top = Add(0);
    track = Add(1);
    other = Add(0);
    send = Map(L"Send 1", false, true);
    send->SetBusIndex(token, 1);
    returnMap = Map(L"Return 1", true, false);
    returnMap->SetBusIndex(token, 1);
    synth = Map(L"Synth", false, true);
    // An instrument of the audio interface: bound to a definition.
    synth->SetDeviceDefinition(token, MakeObject<DeviceDefinition>());
    synth->SetInterfaceIndex(token, 0);
    effect = Map(L"Delay", true, true);
    midiOut = Map(L"MIDI Out", false, false);
    midiOut->SetMidiOutputPort(token, L"Port");
    output = Map(L"Speakers", false, true);
    arrangement->RebuildTrackStructure(token);
  }
  DeviceMap* Map(const wchar_t* name, bool audioIn, bool audioOut) {
    auto* map = MakeObject<DeviceMap>();
    map->SetName(token, name);
    if (!audioIn && !audioOut) return map;
    map->EnableAudio(token);
    if (audioIn) map->SetAudioInputChannels(token, channel_layout::kStereo, 0);
    if (audioOut) map->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    return map;
  }
  // The track now playing the map, and the one undo step's name.
  Track* PlayerOf(const DatabaseObject* map) const {
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      if (t->GetDeviceMap() == map) return t;
    return nullptr;
  }
  std::wstring LastStep() const {
    const UndoItem* last = arrangement->History().LastDone();
    return last != nullptr ? last->GetName() : L"";
  }

  Track *top, *track, *other;
  DeviceMap *send, *returnMap, *synth, *effect, *midiOut, *output;
};

TEST_F(DeviceAssignTest, BusesAndSourcesOfAudioGetAnEffectTrackOverTheTrack) {
  struct Case {
    DeviceMap* map;
    Track* onto;
    Track* formerParent;
  };
  for (const Case& c : {Case{send, track, top}, Case{synth, other, &arrangement->MasterTrack()}}) {
    SCOPED_TRACE(c.map->GetName());
    AssignInspectorDevice(token, *c.onto, *c.map, false);
    Track* made = PlayerOf(c.map);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, c.onto);
    EXPECT_EQ(c.onto->GetParent(), made) << "the effect track is the track's new parent";
    EXPECT_EQ(made->GetParent(), c.formerParent);
    EXPECT_EQ(c.onto->GetDeviceMap(), nullptr);
    EXPECT_EQ(LastStep(), L"Insert '" + c.map->GetName() + L"' on '" + c.onto->GetDisplayName() + L"' track");
  }
  // One step each.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(PlayerOf(synth), nullptr);
  EXPECT_NE(PlayerOf(send), nullptr);
}

TEST_F(DeviceAssignTest, ASendThatNothingReturnsAsksForAReturnTrack) {
  Track* asked = AssignInspectorDevice(token, *track, *send, false);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked, PlayerOf(send));
  // Once a track returns the bus, nothing is asked.
  Add(0)->SetDeviceMap(token, returnMap);
  arrangement->RebuildTrackStructure(token);
  EXPECT_EQ(AssignInspectorDevice(token, *other, *send, false), nullptr);
}

TEST_F(DeviceAssignTest, TheTrackItselfOrTheTopOfItsChainTakesTheOtherMappings) {
  struct Case {
    DeviceMap* map;
    bool thisTrack;
    Track* expected;
  };
  for (const Case& c : {Case{effect, false, track}, Case{midiOut, false, track}, Case{output, false, top},
                        Case{output, true, track}, Case{send, true, track}}) {
    SCOPED_TRACE(c.map->GetName() + (c.thisTrack ? L" on this track" : L""));
    AssignInspectorDevice(token, *track, *c.map, c.thisTrack);
    EXPECT_EQ(c.expected->GetDeviceMap(), c.map);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(c.expected->GetDeviceMap(), nullptr) << "one undo step";
  }
}

TEST_F(DeviceAssignTest, ATakeLaneTakesABusItselfAndGivesItsTrackTheOthers) {
  other->SetCompositeTrack(token, true);
  Track* take = Add(1);
  arrangement->RebuildTrackStructure(token);
  ASSERT_TRUE(take->IsTake());

  AssignInspectorDevice(token, *take, *send, false);
  EXPECT_EQ(take->GetDeviceMap(), send);
  AssignInspectorDevice(token, *take, *effect, false);
  EXPECT_EQ(other->GetDeviceMap(), effect) << "the lanes' own track plays it";
  EXPECT_EQ(take->GetDeviceMap(), send);

  // A bouncing lane without a device of its own gets an effect track.
  Track* bounce = Add(1);
  bounce->SetBounceEnabled(token, true);
  arrangement->RebuildTrackStructure(token);
  AssignInspectorDevice(token, *bounce, *synth, false);
  EXPECT_EQ(bounce->GetDeviceMap(), nullptr);
  EXPECT_EQ(bounce->GetParent(), PlayerOf(synth));
}

TEST_F(DeviceAssignTest, TheMastersOutputChainTakesNoPlainMapping) {
  Owned<Project> lone{new Project};
  auto* single = new Arrangement(token);
  single->AttachChild(token, *lone, nullptr);
  auto* chain = new Track(token);
  single->AddTrack(token, chain, nullptr);
  single->RebuildTrackStructure(token);
  ASSERT_TRUE(chain->Derived().masterChainMember);
  AssignInspectorDevice(token, *chain, *effect, false);
  EXPECT_EQ(chain->GetDeviceMap(), nullptr);
  EXPECT_TRUE(single->History().Empty());
}

}  // namespace
