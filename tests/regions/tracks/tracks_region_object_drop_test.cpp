// Device mappings and folders of them dragged from the project onto the
// Tracks pane: where they are taken, the tracks they become in one step,
// and the return track offered for a bus send.
#include <string>
#include <vector>

#include "model/devices/channel_layout.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "tests/regions/tracks/tracks_drop_fixture.h"

using namespace tracks_test;

namespace {

// The fixture builds a small project: an Instruments folder with a MIDI mapping and an effect
// mapping, a Buses folder holding a send, and a return directly under the project. Tests show the
// pane, pass one of these objects to DropObject and compare the returned effect. They then find
// the resulting tracks through Listed and TrackPlaying, which compare mapping pointers, and use
// the undo history to check how many steps a drop made.
class DropMappingTest : public TracksDropTest {
 protected:
  void SetUp() override {
    // With a starter that does nothing, no real drag runs; DropObject feeds the pane its drag
    // events itself.
    drag.starter = [](const DragStartRequest&) {};
    // Attach and Bus take the exclusive lock again while this one is held, so the setup relies on
    // the guard nesting within a thread.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {1});
    instruments = Attach(new Folder(), *project, L"Instruments");
    synth = Map(*instruments, L"Synth");
    synth->SetMidiOutputPort(token, L"Out A");
    reverb = Map(*instruments, L"Reverb");
    reverb->SetPluginFile(token, L"C:\\Plugins\\Reverb.dll", 1, 0);
    // Stereo in as well as out is what sets this mapping apart from the synth, which has only a
    // MIDI port.
    reverb->SetAudioInputChannels(token, channel_layout::kStereo, 0);
    reverb->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    buses = Attach(new Folder(), *project, L"Buses");
    send = Bus(*buses, L"Send 1", false);
    // The return stays outside Buses, so that folder holds nothing but a send, as the refusal case
    // needs.
    Bus(*project, L"Return 1", true);
  }
  template <class T>
  T* Attach(T* object, DatabaseObject& parent, const wchar_t* name) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    object->AttachChild(token, parent, nullptr);
    object->SetName(token, name);
    return object;
  }
  DeviceMap* Map(DatabaseObject& parent, const wchar_t* name) { return Attach(new DeviceMap(), parent, name); }
  // Send and return share bus index 1 and differ only in direction: the return gets stereo inputs,
  // the send stereo outputs.
  DeviceMap* Bus(DatabaseObject& parent, const wchar_t* name, bool isReturn) {
    DeviceMap* map = Map(parent, name);
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    map->SetBusIndex(token, 1);
    map->EnableAudio(token);
    if (isReturn)
      map->SetAudioInputChannels(token, channel_layout::kStereo, 0);
    else
      map->SetAudioOutputChannels(token, channel_layout::kStereo, 0);
    return map;
  }
  // Drags the object over the pane at the point and drops it there.
  int DropObject(DatabaseObject* object, Point at) {
    drag.BeginObjectDrag(object, nullptr, {});
    WidgetEvent event{kEventLeftButton, 0, at.x, at.y};
    // The hover comes first and must report the same effect as the drop, so a refusal already
    // shows while dragging.
    const int hover = Pane().OnDragOver(event, false, kDragMove);
    const int dropped = Pane().OnDragOver(event, true, kDragMove);
    EXPECT_EQ(hover, dropped);
    return dropped;
  }
  // A point one pixel inside the time area, halfway down the first row. It needs a shown pane with
  // at least one row, since at(0) throws otherwise.
  Point OnFirstRow() {
    const TracksRegion::Row& row = *Pane().Rows().at(0);
    return {view.FirstColumn() + 1, row.rect.y + row.rect.height / 2};
  }
  std::vector<Track*> Listed() const {
    std::vector<Track*> listed;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t)) listed.push_back(t);
    return listed;
  }
  // Compares pointers, not names, so a mapping of the same kind in another project doesn't match.
  // A null map would find the first track without a mapping.
  Track* TrackPlaying(const DatabaseObject* map) const {
    for (Track* t : Listed())
      if (t->GetDeviceMap() == map) return t;
    return nullptr;
  }

  Folder* instruments = nullptr;
  Folder* buses = nullptr;
  DeviceMap* synth = nullptr;
  DeviceMap* reverb = nullptr;
  DeviceMap* send = nullptr;
};

TEST_F(DropMappingTest, MappingsAndFoldersAreTakenOnlyBelowTheRowsAndFoldersOnlyWithTracksToMake) {
  Show(400);
  struct Case {
    const char* what;
    DatabaseObject* object;
    bool onRow;
    int effect;
  };
  const Case cases[] = {
      {"a mapping over a track row", synth, true, kDragRefuse},
      {"a folder over a track row", instruments, true, kDragRefuse},
      {"a folder holding only a bus send", buses, false, kDragRefuse},
  };
  const std::size_t tracksBefore = Listed().size();
  for (const Case& c : cases) {
    EXPECT_EQ(DropObject(c.object, c.onRow ? OnFirstRow() : BelowRows()), c.effect) << c.what;
    EXPECT_EQ(Listed().size(), tracksBefore) << c.what;
  }
  // Neither the setup nor a refused drop may leave an undo step.
  EXPECT_EQ(arrangement->History().Count(), 0);
}

TEST_F(DropMappingTest, AMappingBecomesTheFocusTrackInOneStepAnEffectMappingOnItsEffectTrack) {
  Show(400);
  ASSERT_EQ(DropObject(synth, BelowRows()), kDragMove);
  Track* played = TrackPlaying(synth);
  ASSERT_NE(played, nullptr) << "the track plays the mapping";
  EXPECT_EQ(played->GetName(), L"Synth");
  EXPECT_EQ(arrangement->GetFocusTrack(), played);
  EXPECT_EQ(NewestStep(), L"New 'Synth' track");

  ASSERT_EQ(DropObject(reverb, BelowRows()), kDragMove);
  Track* effect = TrackPlaying(reverb);
  ASSERT_NE(effect, nullptr);
  // The focus goes to the new track itself, which sits below the effect track that TrackPlaying
  // finds.
  Track* track = arrangement->GetFocusTrack();
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->GetDeviceMap(), nullptr) << "the effect plays on the effect track of the new track's chain";
  EXPECT_EQ(track->GetParent(), effect);
  EXPECT_TRUE(effect->Properties().gainEnabled) << "the effect track took the fader";
  EXPECT_FALSE(track->Properties().gainEnabled);
  EXPECT_EQ(NewestStep(), L"New 'Reverb' track");
  EXPECT_EQ(arrangement->History().Count(), 2);

  // The undo takes back only the second drop, so the synth's track from the first one has to
  // remain.
  ASSERT_TRUE(arrangement->History().Undo());
  EXPECT_EQ(TrackPlaying(reverb), nullptr) << "one step takes both tracks back";
  EXPECT_NE(TrackPlaying(synth), nullptr);
}

TEST_F(DropMappingTest, AFolderBecomesAGroupOfTracksNamedAfterItInOneStep) {
  Show(400);
  const std::size_t before = Listed().size();
  ASSERT_EQ(DropObject(instruments, BelowRows()), kDragMove);
  EXPECT_EQ(NewestStep(), L"New tracks from 'Instruments' folder");
  EXPECT_EQ(arrangement->History().Count(), 1);
  Track* played = TrackPlaying(synth);
  ASSERT_NE(played, nullptr);
  Track* group = played->GetParent();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetName(), L"Instruments");
  EXPECT_TRUE(group->IsGroupTrack());
  EXPECT_EQ(arrangement->GetFocusTrack(), played) << "the first mapping's track";
  Track* effect = TrackPlaying(reverb);
  ASSERT_NE(effect, nullptr);
  // The effect track is already the parent of the reverb's own track, so the group is looked for
  // above the top of the chain.
  EXPECT_EQ(effect->ChainTop()->GetParent(), group) << "the second track goes into the group too";
  // Four more: the group, the synth's track, and the reverb's track with its effect track.
  EXPECT_EQ(Listed().size(), before + 4);
  ASSERT_TRUE(arrangement->History().Undo());
  EXPECT_EQ(Listed().size(), before);
}

TEST_F(DropMappingTest, ABusSendIsOfferedItsReturnTrackOnceTheDropIsDone) {
  Show(400);
  std::vector<std::wstring> asked;
  struct Answer {
    int button;
    bool returnTrack;
  };
  for (const Answer& answer : {Answer{kBusReturnNo, false}, Answer{kBusReturnYes, true}}) {
    // Set anew in each round, because it captures that round's answer by reference.
    Pane().askBusReturn = [&](const std::wstring&, const std::wstring& text) {
      asked.push_back(text);
      return answer.button;
    };
    ASSERT_EQ(DropObject(send, BelowRows()), kDragMove);
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.back().find(L"'Send 1'"), std::wstring::npos) << asked.back();
    Track* returns = nullptr;
    // Searched by name, as the setup keeps no pointer to the return mapping.
    for (Track* t : Listed())
      if (t->GetDeviceMap() != nullptr && t->GetDeviceMap()->GetName() == L"Return 1") returns = t;
    EXPECT_EQ(returns != nullptr, answer.returnTrack);
    ASSERT_TRUE(arrangement->History().Undo());
    // An accepted return track is a step of its own, so Yes takes two undos and No one. Both
    // rounds thus start from the same tracks.
    if (answer.returnTrack) ASSERT_TRUE(arrangement->History().Undo());
  }
  // Two questions for two hovers and two drops: hovering doesn't ask.
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(DropMappingTest, AMappingOfAnotherProjectIsTakenAsThisProjectsOwnAndOtherObjectsAreNot) {
  Show(400);
  tarvik_test::Owned<Project> other{new Project()};
  // The name differs from this project's Synth on purpose; the shared port "Out A" is what the two
  // have in common, while "Out B" exists only in the other project.
  DeviceMap* sameSynth = Map(*other, L"Synth elsewhere");
  DeviceMap* unknown = Map(*other, L"Unknown");
  Folder* otherFolder = Attach(new Folder(), *other, L"Elsewhere");
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sameSynth->SetMidiOutputPort(token, L"Out A");
    unknown->SetMidiOutputPort(token, L"Out B");
  }
  EXPECT_EQ(DropObject(unknown, BelowRows()), kDragRefuse) << "no counterpart here";
  EXPECT_EQ(DropObject(otherFolder, BelowRows()), kDragRefuse) << "a folder of another project";
  ASSERT_EQ(DropObject(sameSynth, BelowRows()), kDragMove);
  EXPECT_NE(TrackPlaying(synth), nullptr) << "the track plays this project's Synth";
  EXPECT_EQ(TrackPlaying(sameSynth), nullptr);
  // Locals are destroyed in reverse order, so without the explicit reset the other project would
  // go only after this lock was released.
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  other.reset();
}

}  // namespace
