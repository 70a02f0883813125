/*
 * Checks how a template project is built from a track and how its tracks are put into an
 * arrangement as a new track, as an effect chain above a track or in place of an existing chain.
 * The saving tests look inside the built project for the tracks, device objects and folders that
 * came along. The inserting tests build a small project by hand, insert from it and require one
 * undo step that restores the old layout.
 */
#include <gtest/gtest.h>

#include "actions/tracks/track_templates.h"
#include "model/objects/folder.h"
#include "tests/actions/tracks/track_fixture.h"

using namespace tarvik_test;

namespace {

class TemplateTest : public TrackActionTest {
 protected:
  // The project returned by BuildTemplateProject is owned by the caller, so it is wrapped at once
  // and goes away with the test.
  Owned<Project> Save(char track, TemplateMode mode) {
    return Owned<Project>(BuildTemplateProject(token, *Named(track), mode));
  }
  static Arrangement* TemplateArrangement(DatabaseObject& project) {
    return static_cast<Arrangement*>(project.FindFirst(ObjectType::Arrangement));
  }
  // Gives the same words as the fixture's Layout, but for any arrangement, since a template has
  // one of its own. A track without a name shows as '?'.
  static std::string LayoutOf(const Arrangement& a) {
    std::string out;
    for (Track* t = a.FirstListedTrack(); t != nullptr; t = a.TrackAfter(t)) {
      if (!out.empty()) out += ' ';
      out += t->GetName().empty() ? '?' : static_cast<char>(t->GetName()[0]);
      out += std::to_string(t->GetLevel());
    }
    return out;
  }
  // Counts objects at any depth that the search reaches from the root, so a device map inside a
  // folder is counted too.
  int CountOf(DatabaseObject& root, ObjectType type) {
    int n = 0;
    for (DatabaseObject* o = root.FindFirst(type); o != nullptr; o = DatabaseObject::FindNext(&root, o)) ++n;
    return n;
  }
};

TEST_F(TemplateTest, EffectTrackWithoutSourceGetsAPlaceholder) {
  Build("E0 F0");
  // Values other than the defaults, so that the checks below can tell whether the placeholder
  // wrongly took them over from E.
  Named('E')->SetFaderControls(token, true, false, -300, -200, 10);
  auto saved = Save('E', TemplateMode::EffectTrack);
  Arrangement* a = TemplateArrangement(*saved);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetName(), L"Template");
  // F is left out, and an unnamed track one level below E stands where the source of the chain
  // would be.
  ASSERT_EQ(LayoutOf(*a), "E0 ?1");
  const Track* placeholder = a->TrackAfter(a->FirstListedTrack());
  EXPECT_EQ(placeholder->GetGain(), 0);
  EXPECT_EQ(placeholder->GetSend(), -4800);
  EXPECT_EQ(placeholder->GetPan(), 0);
  // Building the template leaves no undo steps in its arrangement.
  EXPECT_EQ(a->History().Count(), 0);
}

TEST_F(TemplateTest, DeviceObjectsComeAlongWithTheirDefinitionAndFolders) {
  Build("A0 B0");
  auto* folder = MakeObject<Folder>();
  folder->SetName(token, L"Synths");
  auto* definition = MakeObject<DeviceDefinition>();
  definition->SetName(token, L"Poly");
  MakeObject<Preset>(definition)->SetName(token, L"Brass");
  MakeObject<Parameter>(definition)->SetName(token, L"Cutoff");
  auto* used = MakeObject<DeviceMap>(folder);
  auto* twin = MakeObject<DeviceMap>(folder);
  auto* unrelated = MakeObject<DeviceMap>();
  // Used and twin agree in both definition and interface index. The third map shares the
  // definition but has index 5 instead of 2, which is enough to keep it out of the template.
  for (DeviceMap* m : {used, twin}) {
    m->SetDeviceDefinition(token, definition);
    m->SetInterfaceIndex(token, 2);
  }
  unrelated->SetDeviceDefinition(token, definition);
  unrelated->SetInterfaceIndex(token, 5);
  Named('A')->SetDeviceMap(token, used);

  auto saved = Save('A', TemplateMode::Track);
  // Both saved maps lay in the same folder, and that folder is made once, not once for each map.
  EXPECT_EQ(CountOf(*saved, ObjectType::Folder), 1);
  EXPECT_EQ(CountOf(*saved, ObjectType::DeviceDefinition), 1);
  EXPECT_EQ(CountOf(*saved, ObjectType::Preset), 1);
  EXPECT_EQ(CountOf(*saved, ObjectType::Parameter), 1);
  EXPECT_EQ(CountOf(*saved, ObjectType::DeviceMap), 2);  // the twin of the same device, not the unrelated one
  Arrangement* a = TemplateArrangement(*saved);
  ASSERT_EQ(a->GetTrackCount(), 1);
  const DatabaseObject* map = a->FirstListedTrack()->GetDeviceMap();
  ASSERT_NE(map, nullptr);
  // The saved track must point to the map inside the template, not back to the one in the source
  // project, which may be gone when the template is used.
  EXPECT_EQ(const_cast<DatabaseObject*>(map)->GetProject(), saved.get());
  EXPECT_EQ(map->GetParent()->GetName(), L"Synths");
  EXPECT_EQ(static_cast<const DeviceMap*>(map)->GetDeviceDefinition()->GetProject(), saved.get());
}

TEST_F(TemplateTest, NewTrackFromTemplateIsOneStepAndNamesAnUnnamedTrack) {
  Build("A0 B0");
  Owned<Project> loaded{new Project};
  auto* first = new Arrangement(token);
  first->AttachChild(token, *loaded, nullptr);
  auto* second = new Arrangement(token);
  second->AttachChild(token, *loaded, nullptr);
  auto* unnamed = new Track(token);
  // An empty name makes the insertion choose one.
  unnamed->SetName(token, L"");
  first->AddTrack(token, unnamed, nullptr);
  auto* child = new Track(token);
  child->SetName(token, L"C");
  // Level 1 makes C a child of the unnamed track, which comes just before it.
  child->SetLevel(token, 1);
  first->AddTrack(token, child, nullptr);
  auto* ignored = new Track(token);
  ignored->SetName(token, L"X");
  // X is in the second arrangement of the template and must not turn up in the result: tracks are
  // taken from the first one.
  second->AddTrack(token, ignored, nullptr);

  NewTrackFromTemplate(token, *arrangement, nullptr, *loaded);
  EXPECT_EQ(Layout(), "A0 B0 T0 C1");
  EXPECT_EQ(arrangement->LastListedTrack()->GetArrangement(), arrangement);
  // The new name counts the track's place in the list, third after A and B.
  EXPECT_EQ(Named('T')->GetName(), L"Track 3");
  EXPECT_EQ(arrangement->History().Count(), 1);
  EXPECT_EQ(LastName(), L"New track from template");
  // The tracks move over, but the template's arrangement does not become part of the project.
  EXPECT_EQ(CountOf(*project, ObjectType::Arrangement), 1);
  EXPECT_EQ(arrangement->GetFocusTrack(), Named('C'));  // the source at the end of T's chain
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "A0 B0");
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Layout(), "A0 B0 T0 C1");
}

// A template holding the chain R > Q > placeholder.
Owned<Project> ChainTemplate(LockToken& token) {
  Owned<Project> loaded{new Project};
  auto* a = new Arrangement(token);
  a->AttachChild(token, *loaded, nullptr);
  int level = 0;
  // The level rises with each name, giving R0, Q1 and an unnamed track at level 2 that marks the
  // place of the source.
  for (const wchar_t* name : {L"R", L"Q", L""}) {
    auto* t = new Track(token);
    t->SetName(token, name);
    t->SetLevel(token, level++);
    a->AddTrack(token, t, nullptr);
  }
  a->RebuildTrackStructure(token);
  return loaded;
}

TEST_F(TemplateTest, EffectChainInsertedAboveATrackIsOneStep) {
  Build("A0 S0");
  auto loaded = ChainTemplate(token);
  InsertEffectChainFromTemplate(token, *arrangement, *Named('S'), *loaded);
  // S takes the place of the placeholder at the end of the chain, so it goes from level 0 to 2
  // below R and Q.
  EXPECT_EQ(Layout(), "A0 R0 Q1 S2");
  EXPECT_EQ(arrangement->History().Count(), 1);
  EXPECT_EQ(LastName(), L"Insert effect chain from template");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "A0 S0");
}

TEST_F(TemplateTest, EffectChainReplacedIsOneStep) {
  Build("E0 S1 B0");
  // A gain of its own lets the last check see that undo brings back E with its values, not just a
  // track with the same name.
  Named('E')->SetFaderControls(token, true, true, -500, -4800, 0);
  auto loaded = ChainTemplate(token);
  ReplaceEffectChainFromTemplate(token, *arrangement, *Named('E'), *loaded);
  // E is gone and its source S moves from level 1 to 2 under the new chain, while B stays as it
  // was.
  EXPECT_EQ(Layout(), "R0 Q1 S2 B0");
  EXPECT_EQ(arrangement->History().Count(), 1);
  EXPECT_EQ(LastName(), L"Replace effect chain from template");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "E0 S1 B0");
  EXPECT_EQ(Named('E')->GetGain(), -500);
}

}  // namespace
