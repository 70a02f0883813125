/*
 * Looks up, for a device mapping, preset or parameter of one project, the object that corresponds
 * to it in another. The fixture gives both projects similar devices and adds near misses to the
 * target, so that a lookup using too few criteria returns the wrong object. The last test uses the
 * same correspondence through CopyEventSources, which repoints cloned events and copies the
 * sequences they play.
 */
#include "model/copying/object_matching.h"

#include <gtest/gtest.h>

#include "model/copying/copy_event_sources.h"
#include "tests/model/copying/copy_fixtures.h"

using namespace tarvik_test;

namespace {

class MatchingTest : public TwoProjectsTest {
 protected:
  // The same synth definition in both projects; b's has one more preset.
  MatchingTest() {
    DeviceDefinition* sa = AddDefinition(*a, L"Synth");
    DeviceDefinition* sb = AddDefinition(*b, L"Synth");
    DeviceDefinition* other = AddDefinition(*b, L"Other");
    AddPreset(*other, L"Piano", 1, {}, 1);  // same preset, wrong definition name
    AddPreset(*sb, L"Organ", 2);
    pianoB = AddPreset(*sb, L"Piano", 1, {}, 1);
    pianoA = AddPreset(*sa, L"Piano", 1, {}, 1);
    bankA = AddPreset(*sa, L"Bank", 9);
    // Placed inside another preset instead of directly in the definition, which makes the
    // enclosing bank part of the comparison.
    inBankA = AddPreset(*bankA, L"Sound", 1, {}, 5);
    Preset* bankB = AddPreset(*sb, L"Bank", 9);
    inBankB = AddPreset(*bankB, L"Sound", 1, {}, 5);
    volumeA = AddController(*sa, L"Volume", 7);
    volumeB = AddController(*sb, L"Volume", 7);
    mapA = AddMidiInputMap(*a, L"Keys", sa);
    // A mapping to the same definition under another port name, created before the right one, so
    // matching by definition alone would stop here.
    AddMidiInputMap(*b, L"Pads", sb);
    mapB = AddMidiInputMap(*b, L"Keys", sb);
  }

  Preset *pianoA, *pianoB, *bankA, *inBankA, *inBankB;
  Parameter *volumeA, *volumeB;
  DeviceMap *mapA, *mapB;
};

TEST_F(MatchingTest, FindsTheTargetsCounterpart) {
  EXPECT_EQ(FindMatchingDeviceMap(*b, mapA), mapB);
  EXPECT_EQ(FindMatchingDeviceMap(*b, mapB), mapB);  // the target's own
  EXPECT_EQ(FindMatchingPreset(*b, pianoA), pianoB);
  EXPECT_EQ(FindMatchingPreset(*b, inBankA), inBankB);
  EXPECT_EQ(FindMatchingParameter(*b, volumeA), volumeB);
  // An object that already belongs to the searched project is its own counterpart.
  EXPECT_EQ(FindMatchingParameter(*a, volumeA), volumeA);
}

TEST_F(MatchingTest, NoMatchGivesNull) {
  Owned<DeviceMap> loose(new DeviceMap());
  // The port name equals that of a mapping in the target, so only the missing project can be the
  // reason for the null result.
  loose->SetMidiInputPort(token, L"Keys");
  Owned<Preset> noDefinition(new Preset());
  noDefinition->SetKind(token, 1);
  Preset* lead = AddPreset(*pianoA->GetParent(), L"Lead", 3);
  DeviceMap* drums = AddMidiInputMap(*a, L"Drums", nullptr);
  EXPECT_EQ(FindMatchingDeviceMap(*b, nullptr), nullptr);
  EXPECT_EQ(FindMatchingDeviceMap(*b, loose.get()), nullptr);  // in no project
  EXPECT_EQ(FindMatchingDeviceMap(*b, drums), nullptr);
  EXPECT_EQ(FindMatchingPreset(*b, noDefinition.get()), nullptr);
  EXPECT_EQ(FindMatchingPreset(*b, lead), nullptr);
}

TEST_F(MatchingTest, BankedPresetNeedsTheSameBank) {
  inBankB->GetParent()->SetName(token, L"Other bank");  // kind 9: banks match whatever their names
  EXPECT_EQ(FindMatchingPreset(*b, inBankA), inBankB);
  // Equal to the banked preset in name, kind and number, but directly in the definition.
  Preset* looseSound = AddPreset(*pianoB->GetParent(), L"Sound", 1, {}, 5);
  // With its bank's kind changed from 9 to 2, the banked candidate is rejected although the preset
  // itself is unchanged.
  static_cast<Preset*>(inBankB->GetParent())->SetKind(token, 2);  // no longer the same bank
  EXPECT_EQ(FindMatchingPreset(*b, inBankA), looseSound);  // its parent is no preset
}

TEST_F(MatchingTest, CopyEventSourcesRepointsEventsAtTheTarget) {
  Arrangement* arrangement = AddArrangement(*a);
  Track* t = AddTrack(*arrangement);
  Sequence* riff = AddSequence(*a, L"Riff");
  Parameter* unmatched = AddController(*pianoA->GetParent(), L"Cutoff", 74);
  std::vector<Event*> clones;
  // The events sit at positions 0 to 5 and are cloned in this order, so an index into clones names
  // a known case. The last is a plain note.
  for (Event* e : std::vector<Event*>{AddParamEvent(*arrangement, t, 0, volumeA),
                                      AddParamEvent(*arrangement, t, 1, volumeA),
                                      AddParamEvent(*arrangement, t, 2, unmatched),
                                      AddSeqEvent(*arrangement, t, 3, 10, riff),
                                      AddSeqEvent(*arrangement, t, 4, 10, riff), AddRanged(*arrangement, 5, 1)})
    clones.push_back(Event::Clone(e));
  Folder* place = AddFolder(*b, L"Pasted");
  auto made = CopyEventSources(*b, token, *place, clones);
  ASSERT_EQ(made.size(), 1u);  // one copy per source
  EXPECT_EQ(made[0]->GetParent(), place);
  EXPECT_EQ(made[0]->GetName(), L"Riff");
  EXPECT_EQ(static_cast<ParamEvent*>(clones[0])->GetParameter(), volumeB);
  EXPECT_EQ(static_cast<ParamEvent*>(clones[1])->GetParameter(), volumeB);
  // A parameter without a counterpart is not copied into the target; the reference is cleared
  // instead.
  EXPECT_EQ(static_cast<ParamEvent*>(clones[2])->GetParameter(), nullptr);
  EXPECT_EQ(clones[3]->GetSource(), made[0]);
  EXPECT_EQ(clones[4]->GetSource(), made[0]);
  // Clones count as users although they are in no sequence: two of them now use the target's
  // parameter, and they no longer count towards the source's.
  EXPECT_EQ(volumeB->GetUseCount(), 2);
  EXPECT_EQ(volumeA->GetUseCount(), 2);  // only the arrangement's own events
  EXPECT_EQ(unmatched->GetUseCount(), 1);
  EXPECT_EQ(riff->GetUseCount(), 2);
  EXPECT_EQ(made[0]->GetUseCount(), 2);
  // Deleting the clones must also release their references, which the use count of 0 below
  // confirms.
  for (Event* e : clones) Event::Delete(e, true);
  EXPECT_EQ(volumeB->GetUseCount(), 0);
}

}  // namespace
