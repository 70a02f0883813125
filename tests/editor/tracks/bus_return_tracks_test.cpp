// Bus return tracks: when one is missing, what is made and where, and the
// question before it is made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/refs/object_ref.h"
#include "editor/tracks/bus_return_tracks.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

// Checks how a bus send without a return track is found, how the track is made and how the user is
// asked first. The fixture creates one send and two return mappings, all on bus 1, but puts only
// the send on a track, so each test starts with a return missing. FindMissingBusReturn reports
// that state, CreateBusReturnTrack resolves it as one history step, and OfferBusReturnTrack puts a
// question before the creation.
class BusReturnTracksTest : public ArrangementTest {
 protected:
  BusReturnTracksTest() {
    send = Bus(L"Send 1", 1, false);
    firstReturn = Bus(L"Return 1", 1, true);
    secondReturn = Bus(L"Return 1 again", 1, true);
    // The count comes first so that index 2 exists when its definition is set.
    arrangement->SetTagCount(token, 3);
    arrangement->SetTagDefinition(token, 2, TagDefinition{L"Busses"});
    // Two top-level tracks (no master chain); the send is an effect over a
    // source track.
    top = Add(0);
    sendTrack = Add(1);
    sendTrack->SetDeviceMap(token, send);
    source = Add(2);
    last = Add(0);
    arrangement->RebuildTrackStructure(token);
  }
  // The channel direction decides the role: a mapping with audio input channels counts as a bus
  // return, one with output channels as a bus send.
  DeviceMap* Bus(const wchar_t* name, int index, bool isReturn) {
    auto* map = MakeObject<DeviceMap>();
    map->SetName(token, name);
    map->SetBusIndex(token, index);
    map->EnableAudio(token);
    if (isReturn) map->SetAudioInputChannels(token, channel_layout::kStereo, 0);
    else map->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    return map;
  }
  std::vector<Track*> ListedTracks() const {
    std::vector<Track*> tracks;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t)) tracks.push_back(t);
    return tracks;
  }
  // Compares mapping objects, not names or bus indexes, so two returns of the same bus can be told
  // apart. Null when no listed track carries the mapping.
  Track* ReturnTrackOf(const DeviceMap* map) const {
    for (Track* t : ListedTracks())
      if (t->GetDeviceMap() == map) return t;
    return nullptr;
  }

  DeviceMap *send, *firstReturn, *secondReturn;
  Track *top, *sendTrack, *source, *last;
};

TEST_F(BusReturnTracksTest, OnlyASendWithoutAReturnTrackIsMissingOne) {
  ASSERT_TRUE(IsBusSend(send));
  ASSERT_TRUE(IsBusReturn(firstReturn));
  EXPECT_EQ(FindMissingBusReturn(*sendTrack), sendTrack);
  EXPECT_EQ(FindMissingBusReturn(*source), nullptr);  // no send
  source->SetDeviceMap(token, firstReturn);
  EXPECT_EQ(FindMissingBusReturn(*sendTrack), nullptr) << "a track returns the bus";
  // Takes the return away again, so that the next null result can only come from the changed bus
  // index.
  source->SetDeviceMap(token, nullptr);
  // A send to a bus that no mapping of the project returns.
  send->SetBusIndex(token, 4);
  EXPECT_EQ(FindMissingBusReturn(*sendTrack), nullptr);
  send->SetBusIndex(token, 1);
  // The master chain sends nowhere.
  sendTrack->MutableDerived().masterChainMember = true;
  EXPECT_EQ(FindMissingBusReturn(*sendTrack), nullptr);
}

TEST_F(BusReturnTracksTest, TheFirstReturnMappingGetsATrackUnderTheSendsTopLevelTrackInOneStep) {
  const std::int32_t steps = arrangement->History().Count();
  CreateBusReturnTrack(token, *sendTrack);
  Track* made = ReturnTrackOf(firstReturn);
  ASSERT_NE(made, nullptr);
  // Both return mappings fit bus 1; the one created first is used and the other stays without a
  // track.
  EXPECT_EQ(ReturnTrackOf(secondReturn), nullptr);
  Track* effect = made->GetParent();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetDeviceMap(), nullptr);
  // The new pair sits directly below top and ahead of the send: an effect track without a mapping
  // at level 1, and the return track under it at level 2.
  EXPECT_EQ(ListedTracks(), (std::vector<Track*>{top, effect, made, sendTrack, source, last}));
  EXPECT_EQ(effect->GetLevel(), 1);
  EXPECT_EQ(made->GetLevel(), 2);
  const TrackProperties& p = made->Properties();
  EXPECT_TRUE(p.useDeviceName);
  EXPECT_TRUE(p.gainEnabled && p.panEnabled);
  EXPECT_EQ(p.gain, 0);
  EXPECT_EQ(p.send, kMinLevel);
  EXPECT_EQ(p.pan, 0);
  EXPECT_TRUE(p.peakMeter);
  EXPECT_FALSE(p.rmsMeter);
  EXPECT_TRUE(p.automaticSolo);
  EXPECT_EQ(p.tags, 1u << 2) << "the Busses tag";
  // Two tracks were added but only one step, so the single undo below removes both.
  EXPECT_EQ(arrangement->History().Count(), steps + 1);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"New 'Return 1' track");

  // There is one now: nothing more.
  CreateBusReturnTrack(token, *sendTrack);
  EXPECT_EQ(arrangement->History().Count(), steps + 1);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(ListedTracks(), (std::vector<Track*>{top, sendTrack, source, last}));
}

TEST_F(BusReturnTracksTest, ANewReturnFollowsTheLastReturnChainAndTakesItsLowestTag) {
  DeviceMap* sendTwo = Bus(L"Send 2", 2, false);
  DeviceMap* returnTwo = Bus(L"Return 2", 2, true);
  // An existing return chain of bus 1 at level 1 with a lane, tagged.
  Track* chainTop = Add(1);
  chainTop->SetTags(token, 0b11000);
  Track* returning = Add(2);
  returning->SetDeviceMap(token, firstReturn);
  returning->SetTags(token, 0b10000);
  Track* lane = Add(3);
  lane->SetParameterTrack(token, true);
  Track* after = Add(1);
  // The send track now feeds bus 2, which has a return mapping but no track, while bus 1 already
  // has its return.
  sendTrack->SetDeviceMap(token, sendTwo);
  arrangement->RebuildTrackStructure(token);

  CreateBusReturnTrack(token, *sendTrack);
  Track* made = ReturnTrackOf(returnTwo);
  ASSERT_NE(made, nullptr);
  Track* effect = made->GetParent();
  // The pair goes behind the lane, not right behind the returning track. In between, the lane at
  // level 3 would end up under the new return at level 2.
  EXPECT_EQ(ListedTracks(),
            (std::vector<Track*>{top, sendTrack, source, last, chainTop, returning, lane, effect, made, after}));
  EXPECT_EQ(effect->GetLevel(), 1);
  // Bit 3 is the lowest tag in the existing chain and only chainTop has it; the returning track
  // alone would have given 0b10000.
  EXPECT_EQ(made->Properties().tags, 0b1000u);
}

// Adds the question to the fixture: each test passes a callback that plays the user and returns
// the answer.
class BusReturnQuestionTest : public BusReturnTracksTest {
 protected:
  // Offers the return with the project lock released, as the GUI does.
  void Offer(const BusReturnQuestion& ask) {
    ObjectRef link;
    // Setting the target needs the token, so it happens before the lock is released.
    link.SetTarget(token, sendTrack);
    token.Release();
    OfferBusReturnTrack(link, ask);
    token.AcquireExclusive();
  }
};

TEST_F(BusReturnQuestionTest, YesMakesTheTrackNoLeavesEverythingAndTheQuestionIsAskedWithoutTheLock) {
  std::vector<std::wstring> asked;
  bool lockFree = false;
  Offer([&](const std::wstring& caption, const std::wstring& text) {
    asked = {caption, text};
    // Read inside the callback, since the lock state matters only while the question is open.
    lockFree = ProjectLock::Global().Inspect().idle;
    return kBusReturnNo;
  });
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"Create Bus Return Track",
                                              L"There is currently no matching bus return track for 'Send 1'.\n\n"
                                              L"Do you want to create the bus return track?"}));
  EXPECT_TRUE(lockFree);
  // Declining changes nothing, so the second offer starts from the same missing return.
  EXPECT_EQ(ReturnTrackOf(firstReturn), nullptr);

  Offer([](const std::wstring&, const std::wstring&) { return kBusReturnYes; });
  EXPECT_NE(ReturnTrackOf(firstReturn), nullptr);
}

TEST_F(BusReturnQuestionTest, ATrackDeletedWhileTheQuestionIsOpenGetsNoReturn) {
  int remaining = 0;
  Offer([&](const std::wstring&, const std::wstring&) {
    // The callback can take the exclusive lock itself only because the offer does not hold it
    // while asking.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    sendTrack->DeleteSelf(hold);
    // Counted after the deletion, so that the final comparison also catches a stray effect track,
    // not just a return.
    remaining = arrangement->GetTrackCount();
    return kBusReturnYes;
  });
  EXPECT_EQ(ReturnTrackOf(firstReturn), nullptr);
  EXPECT_EQ(arrangement->GetTrackCount(), remaining);
}

}  // namespace
