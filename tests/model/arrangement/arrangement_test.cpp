#include "model/arrangement/arrangement.h"

#include <gtest/gtest.h>

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/objects/object_factory.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

TEST_F(ArrangementTest, NewArrangementHasDefaultsAndOneEntryPerTempoList) {
  EXPECT_EQ(arrangement->GetType(), ObjectType::Arrangement);
  EXPECT_EQ(arrangement->GetName(), L"New arrangement");
  EXPECT_EQ(arrangement->GetMonoPanLaw(), -300);
  EXPECT_EQ(arrangement->GetTempoMap().Signatures().size(), 1u);
  EXPECT_EQ(arrangement->GetTempoMap().Tempos().size(), 1u);
  EXPECT_EQ(arrangement->GetTempoMap().Scales().size(), 1u);
  EXPECT_EQ(arrangement->MasterTrack().GetLevel(), -1);
}

TEST_F(ArrangementTest, FactoryMakesAndCopiesArrangements) {
  auto made = ObjectFactory::Create(token, static_cast<int>(ObjectType::Arrangement));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetType(), ObjectType::Arrangement);
  auto copy = ObjectFactory::Copy(token, arrangement);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetType(), ObjectType::Arrangement);
}

TEST_F(ArrangementTest, FirstAddedTrackTakesTheFocus) {
  SignalProbe focus(arrangement->FocusTrackChanged);
  Track* a = Add(0);
  Track* b = Add(0);
  EXPECT_EQ(arrangement->GetFocusTrack(), a);
  EXPECT_EQ(focus.count, 1);
  EXPECT_EQ(a->GetArrangement(), arrangement);
  EXPECT_EQ(b->GetIndex(), 1);
  EXPECT_EQ(arrangement->GetTrackCount(), 2);
}

TEST_F(ArrangementTest, RemovingTheFocusTrackMovesTheFocus) {
  auto t = AddLevels({0, 0, 0});
  arrangement->SetFocusTrack(token, t[2]);
  arrangement->RemoveTrack(token, t[2], false);
  EXPECT_EQ(arrangement->GetFocusTrack(), t[1]);  // the last one: the one before
  EXPECT_EQ(t[2]->GetArrangement(), nullptr);
  arrangement->SetFocusTrack(token, t[0]);
  arrangement->RemoveTrack(token, t[0], false);
  EXPECT_EQ(arrangement->GetFocusTrack(), t[1]);
  arrangement->RemoveTrack(token, t[1], false);
  EXPECT_EQ(arrangement->GetFocusTrack(), nullptr);
  for (Track* track : t) delete track;
}

TEST_F(ArrangementTest, RemovingTheFocusTrackSkipsHiddenTracks) {
  auto t = AddLevels({0, 0, 0, 0});
  arrangement->SetTagCount(token, 1);
  t[0]->SetTags(token, 1);
  t[1]->SetTags(token, 1);
  arrangement->SetTagFilter(token, 0, true);
  arrangement->SetFocusTrack(token, t[1]);
  arrangement->RemoveTrack(token, t[1], false);
  EXPECT_EQ(arrangement->GetFocusTrack(), t[0]);
  delete t[1];
}

TEST_F(ArrangementTest, MoveTrackReordersAndTellsAboutTheFocus) {
  auto t = AddLevels({0, 0, 0});
  SignalProbe focus(arrangement->FocusTrackChanged);
  arrangement->MoveTrack(token, t[0], nullptr);
  EXPECT_EQ(arrangement->FirstListedTrack(), t[1]);
  EXPECT_EQ(arrangement->LastListedTrack(), t[0]);
  EXPECT_EQ(t[0]->GetIndex(), 2);
  EXPECT_EQ(focus.count, 1);
  arrangement->MoveTrack(token, t[1], t[2]);  // already there
  EXPECT_EQ(arrangement->FirstListedTrack(), t[1]);
}

TEST_F(ArrangementTest, TagsClampAndDefaultMaskFollowsTheFilter) {
  arrangement->SetTagCount(token, 40);
  EXPECT_EQ(arrangement->GetTagCount(), 32);
  arrangement->SetTagCount(token, 3);
  EXPECT_EQ(arrangement->DefaultTagMask(), 1u << 2);
  arrangement->SetTagFilter(token, 1, true);
  EXPECT_EQ(arrangement->DefaultTagMask(), 1u << 1);
  EXPECT_EQ(arrangement->GetTagFilterMask(), 1u << 1);
  arrangement->SetTagFilter(token, 5, true);  // beyond the count
  EXPECT_EQ(arrangement->GetTagFilterMask(), 1u << 1);
}

TEST_F(ArrangementTest, CopyTakesTagsSnapshotsAndTracksButNotHeights) {
  arrangement->SetTagCount(token, 2);
  arrangement->SetTagDefinition(token, 1, TagDefinition{L"Drums", true, true, false});
  arrangement->InsertSnapshot(0);
  arrangement->SetDefaultTrackHeight(token, 70.0f);
  auto t = AddLevels({0, 1});
  t[1]->SetName(token, L"Child");
  auto* param = CreateEventOf<ParamEvent>();
  param->Set(100, 5, nullptr, t[1]);
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  scope.Insert(param, nullptr);
  scope.Commit();

  Owned<Arrangement> copy(new Arrangement(token, *arrangement));
  EXPECT_EQ(copy->GetTagCount(), 2);
  EXPECT_EQ(copy->GetTagDefinition(1).name, L"Drums");
  EXPECT_TRUE(copy->GetTagDefinition(1).inherited);
  EXPECT_EQ(copy->Snapshots().count, 1);
  EXPECT_EQ(copy->GetDefaultTrackHeight(), 100.0f);
  EXPECT_EQ(copy->GetDefaultLaneHeight(), 50.0f);
  ASSERT_EQ(copy->GetTrackCount(), 2);
  Track* copiedChild = copy->TrackAfter(copy->FirstListedTrack());
  EXPECT_EQ(copiedChild->GetName(), L"Child");
  EXPECT_EQ(copiedChild->GetParent(), copy->FirstListedTrack());
  EXPECT_EQ(copy->GetFocusTrack(), copy->FirstListedTrack());
  ASSERT_EQ(copy->GetEventCount(), 1);
  EXPECT_EQ(copy->FirstEvent()->GetTrack(), copiedChild);
}

TEST_F(ArrangementTest, SnapshotsInsertRemoveAndSwap) {
  SignalProbe changed(arrangement->SnapshotsChanged);
  for (int i = 0; i < 12; ++i) arrangement->InsertSnapshot(arrangement->Snapshots().count);
  EXPECT_EQ(arrangement->Snapshots().count, 10);
  EXPECT_EQ(arrangement->Snapshots().entries[3].word, 15u);
  arrangement->SetSnapshot(1, ZoomSnapshot{1, 2, 3, 4, 5});
  arrangement->InsertSnapshot(1);  // full: ignored
  arrangement->RemoveSnapshot(0);
  EXPECT_EQ(arrangement->Snapshots().entries[0].first, 2);
  arrangement->SwapSnapshots(0, 8);
  EXPECT_EQ(arrangement->Snapshots().entries[8].first, 2);
  EXPECT_EQ(changed.count, 13);
}

// Placement of new tracks.
TEST_F(ArrangementTest, NewTrackInAnEmptyArrangementGoesUnderTheMaster) {
  Track* parent = nullptr;
  Track* before = nullptr;
  arrangement->PlaceNewTrack(token, parent, before);
  EXPECT_EQ(parent, &arrangement->MasterTrack());
  EXPECT_EQ(before, nullptr);
}

TEST_F(ArrangementTest, NewTrackGoesIntoTheHighestVisibleGroupOfTheLastTrack) {
  // G (level 0) holding B: G. G1 holding G2 holding B: G1, not G2.
  for (int depth : {1, 2}) {
    while (Track* t = arrangement->LastListedTrack()) {
      arrangement->RemoveTrack(token, t, false);
      delete t;
    }
    std::vector<Track*> t;
    for (int level = 0; level <= depth; ++level) t.push_back(Add(level));
    for (int level = 0; level < depth; ++level) t[level]->SetGroupTrack(token, true);
    Track* parent = nullptr;
    Track* before = nullptr;
    arrangement->PlaceNewTrack(token, parent, before);
    EXPECT_EQ(parent, t[0]) << depth;
    EXPECT_EQ(before, nullptr) << depth;
  }
}

TEST_F(ArrangementTest, NewTrackUnderAGivenParentGoesAfterItsLastVisibleChild) {
  auto t = AddLevels({0, 1, 1, 0});
  t[0]->SetGroupTrack(token, true);
  Track* parent = t[0];
  Track* before = nullptr;
  arrangement->PlaceNewTrack(token, parent, before);
  EXPECT_EQ(parent, t[0]);
  EXPECT_EQ(before, t[3]);
  Track* made = arrangement->CreateTrack(token, parent, before, nullptr);
  EXPECT_EQ(made->GetLevel(), 1);
  EXPECT_EQ(made->GetName(), L"Track 3");
  arrangement->AddTrack(token, made, before);
  EXPECT_EQ(made->GetParent(), t[0]);
}

TEST_F(ArrangementTest, NewTrackOnAnAudioOutputMappingGoesToTheEndOfTheMaster) {
  auto t = AddLevels({0, 1});
  t[0]->SetGroupTrack(token, true);
  auto* output = MakeObject<DeviceMap>();
  output->EnableAudio(token);
  output->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  arrangement->SetFocusTrack(token, t[1]);
  for (DeviceMap* map : {static_cast<DeviceMap*>(nullptr), output}) {
    Track* parent = nullptr;
    Track* before = nullptr;
    Track* made = arrangement->CreateTrack(token, parent, before, map);
    EXPECT_EQ(parent == &arrangement->MasterTrack() && before == nullptr, map == output);
    delete made;
  }
}

TEST_F(ArrangementTest, InitialPresetIsTheLocalBankUnlessTheInstanceIsInUse) {
  auto* definition = MakeObject<DeviceDefinition>();
  auto* bank = MakeObject<Preset>(definition);
  bank->SetKind(token, preset_kind::kLocalBank);
  auto* map = MakeObject<DeviceMap>();
  map->SetDeviceDefinition(token, definition);
  map->SetPluginFile(token, L"synth.dll", 7, 0);
  auto* sameInstance = MakeObject<DeviceMap>();
  sameInstance->SetDeviceDefinition(token, definition);
  sameInstance->SetPluginFile(token, L"synth.dll", 7, 0);
  EXPECT_EQ(arrangement->InitialPresetForDeviceMap(map), bank);
  Add(0)->SetDeviceMap(token, sameInstance);
  EXPECT_EQ(arrangement->InitialPresetForDeviceMap(map), nullptr);
  EXPECT_EQ(arrangement->InitialPresetForDeviceMap(nullptr), nullptr);
}

TEST_F(ArrangementTest, NextAndPreviousWalkTheTree) {
  auto t = AddLevels({0, 1, 1, 0});
  t[0]->SetGroupTrack(token, true);
  EXPECT_EQ(arrangement->NextTrack(t[0]), t[1]);
  EXPECT_EQ(arrangement->NextTrack(t[2]), t[3]);
  EXPECT_EQ(arrangement->NextTrack(t[3]), nullptr);
  EXPECT_EQ(arrangement->PreviousTrack(token, t[3]), t[2]);
  EXPECT_EQ(arrangement->PreviousTrack(token, t[1]), t[0]);
  EXPECT_EQ(arrangement->PreviousTrack(token, t[0]), nullptr);
}

}  // namespace
