/*
 * Checks that CopyObjectTrees, copying from one project into another, turns references between
 * copied objects into references between the copies, leaves references to anything else alone and
 * keeps use counts right. The fixture fills project a with objects that refer to each other, and
 * the tests copy different selections of them into b. ReferencesIn lists a tree's references in a
 * fixed order, so the lists from before and after a copy can be compared directly. The third
 * argument of CopyObjectTrees chooses between whole subtrees and only the objects listed.
 */
#include "model/copying/copy_pass.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/sounds/sound.h"
#include "tests/model/copying/copy_fixtures.h"

using namespace tarvik_test;

namespace {

// Every object that an object of the tree refers to, null references left out.
std::vector<DatabaseObject*> ReferencesIn(DatabaseObject& root) {
  std::vector<DatabaseObject*> found;
  auto add = [&](DatabaseObject* o) {
    if (o != nullptr) found.push_back(o);
  };
  for (DatabaseObject* o = &root; o != nullptr; o = DatabaseObject::NextInPreOrder(&root, o)) {
    if (o->GetType() == ObjectType::DeviceMap) add(static_cast<DeviceMap*>(o)->GetDeviceDefinition());
    // An arrangement is a sequence too, so its events are read here and its tracks in the block
    // below. A new kind of reference in the model has to be added to this walk, or the tests will
    // not notice it.
    if (o->GetType() == ObjectType::Sequence || o->GetType() == ObjectType::Arrangement) {
      auto* s = static_cast<Sequence*>(o);
      for (Event* e = s->FirstEvent(); e != nullptr; e = s->NextEvent(e)) {
        if (e->IsParam()) add(static_cast<ParamEvent*>(e)->GetParameter());
        add(e->GetSource());
      }
    }
    if (o->GetType() == ObjectType::Arrangement) {
      auto* arrangement = static_cast<Arrangement*>(o);
      add(arrangement->GetAutoMidiInputMap());
      add(arrangement->GetAutoAudioInputMap());
      for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t)) {
        add(t->GetInputMap());
        add(t->GetDeviceMap());
        add(t->GetPreset());
        add(t->GetParameter());
      }
    }
  }
  return found;
}

// Returns a separate list, so it stays valid whatever is attached later.
std::vector<DatabaseObject*> ChildrenOf(DatabaseObject& parent) {
  std::vector<DatabaseObject*> children;
  for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling()) children.push_back(c);
  return children;
}

class CopyPassTest : public TwoProjectsTest {
 protected:
  // A project using every kind of reference the model has.
  CopyPassTest() {
    Folder* devices = AddFolder(*a, L"Devices");
    DeviceDefinition* synth = AddDefinition(*devices, L"Synth");
    preset = AddPreset(*synth, L"Piano", 1);
    parameter = AddController(*synth, L"Volume", 7);
    map = AddInterfaceMap(*devices, L"Synth", synth, 0);
    input = AddMidiInputMap(*devices, L"Keys", nullptr);
    sequence = AddSequence(*a, L"Riff");
    arrangement = AddArrangement(*a);
    Track* t = AddTrack(*arrangement, 0, map);
    t->SetInputMap(token, input);
    t->SetPreset(token, preset);
    t->SetParameter(token, parameter);
    arrangement->SetAutoMidiInputMap(token, input);
    AddParamEvent(*arrangement, t, 10, parameter);
    auto* kick = CreateEventOf<SoundEvent>();
    kick->InitFromSampleLength(15, 10, Attach(new Sound(token), *a, L"Kick"), t);
    Insert(*arrangement, kick);
    AddSeqEvent(*arrangement, t, 20, 100, sequence);
    // Gives the parameter a second event besides the one in the arrangement; the use count test
    // relies on there being two.
    AddParamEvent(*sequence, nullptr, 5, parameter);
  }

  // Plain pointers to the originals in project a, filled by the constructor.
  Preset* preset = nullptr;
  Parameter* parameter = nullptr;
  DeviceMap* map = nullptr;
  DeviceMap* input = nullptr;
  Sequence* sequence = nullptr;
  Arrangement* arrangement = nullptr;
};

TEST_F(CopyPassTest, CopiedTreeRefersOnlyToItsOwnCopies) {
  const auto before = ReferencesIn(*a);
  // The ten are one definition of a mapping, one parameter in the sequence, three from the
  // arrangement's events, its automatic MIDI input and four from the track. A changed fixture
  // changes this number.
  ASSERT_EQ(before.size(), 10u);
  auto tops = CopyObjectTrees(token, ChildrenOf(*a), true, *b);
  // The folder, the sequence, the arrangement and the sound are the direct children of a.
  EXPECT_EQ(tops.size(), 4u);
  EXPECT_EQ(b->GetDescendantCount(), a->GetDescendantCount());
  const auto copied = ReferencesIn(*b);
  ASSERT_EQ(copied.size(), before.size());
  for (DatabaseObject* r : copied) EXPECT_EQ(r->GetProject(), b.get()) << "copy refers to the source";
  EXPECT_EQ(ReferencesIn(*a), before);  // the source is untouched
  for (DatabaseObject* o = a.get(); o != nullptr; o = DatabaseObject::NextInPreOrder(a.get(), o))
    EXPECT_EQ(o->copyLink, nullptr);  // no link outlives its pass
}

TEST_F(CopyPassTest, UseCountsFollowTheRelinkedEvents) {
  // The parameter is listed without its definition, so it is copied on its own and both copied
  // events move over to it.
  CopyObjectTrees(token, {sequence, arrangement, parameter}, true, *b);
  auto* sequenceCopy = static_cast<Sequence*>(b->FindFirst(ObjectType::Sequence));
  DatabaseObject* parameterCopy = b->FindFirst(ObjectType::Parameter);
  // The copied event counts for the copied sequence, so the source's count does not rise.
  EXPECT_EQ(sequence->GetUseCount(), 1);
  EXPECT_EQ(sequenceCopy->GetUseCount(), 1);
  EXPECT_EQ(parameter->GetUseCount(), 2);  // the source's two events
  EXPECT_EQ(parameterCopy->GetUseCount(), 2);
  EXPECT_EQ(sequenceCopy->GetSourceUserCount(), 1);
}

TEST_F(CopyPassTest, ReferencesOutsideTheCopiedSetStay) {
  CopyObjectTrees(token, {arrangement}, true, *b);
  auto* copy = static_cast<Arrangement*>(b->FindFirstArrangement());
  ASSERT_NE(copy, nullptr);
  Track* t = copy->FirstListedTrack();
  // The track in b goes on using the mapping in a, since that was not copied with it.
  EXPECT_EQ(t->GetDeviceMap(), map);
  EXPECT_EQ(t->GetPreset(), preset);
  // Any other type of first event gives null here, which fails the check without a wrong cast.
  EXPECT_EQ(copy->FirstEvent()->IsParam() ? static_cast<ParamEvent*>(copy->FirstEvent())->GetParameter() : nullptr,
            parameter);
  EXPECT_EQ(copy->LastEvent()->GetSource(), sequence);
  // One use is the source arrangement's event and the other its copy in b.
  EXPECT_EQ(sequence->GetUseCount(), 2);
}

TEST_F(CopyPassTest, ShallowCopyAttachesCopiesUnderTheNearestCopiedAncestor) {
  // The constructor adds the devices folder first, so it is the first child.
  DatabaseObject* devices = a->GetFirstChild();
  auto tops = CopyObjectTrees(token, {devices, preset, sequence}, false, *b);
  // Three objects are copied but only two are tops, because the preset goes under the copied
  // folder.
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_EQ(tops[0]->GetName(), L"Devices");
  ASSERT_EQ(tops[0]->GetChildCount(), 1);  // the preset skips its uncopied definition
  EXPECT_EQ(tops[0]->GetFirstChild()->GetName(), L"Piano");
  EXPECT_EQ(tops[1]->GetName(), L"Riff");
  EXPECT_EQ(b->GetChildCount(), 2);
}

}  // namespace
