// New arrangements as unique, phantom and track copies of an arrangement
// with sound and sequence events on two tracks.
#include <gtest/gtest.h>

#include "editor/objects/arrangement_copies.h"
#include "editor/objects/object_commands.h"
#include "tests/actions/sound_action_fixture.h"

namespace {

using namespace tarvik_test;

class ArrangementCopiesTest : public SoundActionTest {
 protected:
  ArrangementCopiesTest() {
    arrangement->SetName(token, L"Verse");
    kick = NewSound(Ramp(400), L"Kick");
    riff = new Sequence(token);
    riff->SetName(token, L"Riff");
    riff->AttachChild(token, *arrangement, nullptr);
    // A sound of the project's own, outside the arrangement.
    outside = new Sound(token);
    outside->SetName(token, L"Pad");
    outside->AttachChild(token, *project, nullptr);
    PlaySound(0, kick, 0, 400, false, tracks[0]);
    PlaySound(1000, kick, 0, 400, false, tracks[1]);
    Seq(2000, 100, riff, tracks[0]);
    PlaySound(3000, outside, 0, 0, false, tracks[1]);
    Note(4000, 10);
  }

  Arrangement* Place(ArrangementCopyKind kind) {
    Arrangement* copy = MakeArrangementCopy(token, *arrangement);
    EXPECT_EQ(copy->GetName(), L"Verse Copy");
    EXPECT_EQ(copy->GetParent(), nullptr);
    PlaceArrangementCopy(token, *arrangement, *copy, kind);
    EXPECT_EQ(arrangement->NextSibling(), copy) << "placed right after its source";
    EXPECT_TRUE(copy->History().Empty());
    return copy;
  }

  static std::vector<DatabaseObject*> Sources(const Arrangement& a) {
    std::vector<DatabaseObject*> played;
    for (Event* e = a.FirstEvent(); e != nullptr; e = a.NextEvent(e))
      if (e->IsSource()) played.push_back(e->GetSource());
    return played;
  }

  Sound* kick = nullptr;
  Sequence* riff = nullptr;
  Sound* outside = nullptr;
};

TEST_F(ArrangementCopiesTest, AUniqueCopyPlaysOnePrivateCopyOfEachInnerSourceAndSharesTheRest) {
  Arrangement* copy = Place(ArrangementCopyKind::Unique);
  const std::vector<DatabaseObject*> played = Sources(*copy);
  ASSERT_EQ(played.size(), 4u);
  auto* kickCopy = static_cast<Sound*>(played[0]);
  EXPECT_EQ(played[1], kickCopy) << "the sound played twice is copied once";
  EXPECT_NE(kickCopy, kick);
  EXPECT_EQ(kickCopy->GetParent(), copy);
  EXPECT_EQ(kickCopy->GetName(), L"Kick.1");
  EXPECT_TRUE(kickCopy->GetFilePath().empty());
  EXPECT_EQ(Read(*kickCopy), Ramp(400));
  EXPECT_EQ(kickCopy->GetUseCount(), 2);
  EXPECT_EQ(kick->GetUseCount(), 2) << "the source's own events still play it";
  EXPECT_NE(played[2], riff);
  EXPECT_EQ(played[2]->GetParent(), copy);
  EXPECT_EQ(played[2]->GetName(), L"Riff.1");
  EXPECT_EQ(played[3], outside) << "a sound outside the arrangement stays shared";
  EXPECT_EQ(copy->GetChildCount(), 2);
  EXPECT_EQ(copy->GetEventCount(), arrangement->GetEventCount());
  EXPECT_EQ(Sources(*arrangement), (std::vector<DatabaseObject*>{kick, kick, riff, outside}));
}

TEST_F(ArrangementCopiesTest, APhantomCopySharesEverySourceAndATrackCopyKeepsOnlyTheTracks) {
  // A copy dropped before it was placed (its dialog cancelled) gives its
  // uses back.
  DiscardObject(token, MakeArrangementCopy(token, *arrangement), project.get());
  EXPECT_EQ(kick->GetUseCount(), 2);
  Arrangement* phantom = Place(ArrangementCopyKind::Phantom);
  EXPECT_EQ(Sources(*phantom), (std::vector<DatabaseObject*>{kick, kick, riff, outside}));
  EXPECT_EQ(phantom->GetChildCount(), 0);
  EXPECT_EQ(kick->GetUseCount(), 4);

  Arrangement* tracksOnly = Place(ArrangementCopyKind::Tracks);
  EXPECT_EQ(tracksOnly->GetEventCount(), 0);
  EXPECT_EQ(tracksOnly->GetTrackCount(), arrangement->GetTrackCount());
  EXPECT_EQ(kick->GetUseCount(), 4) << "the emptied copy plays nothing";
  EXPECT_EQ(arrangement->GetEventCount(), 5);
}

}  // namespace
