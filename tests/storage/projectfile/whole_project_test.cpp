// A whole project through the file: every object kind, an arrangement with
// tracks and events of every kind, saved, loaded and saved again to the
// same bytes; the same file cut at any chunk boundary is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/tracks/track.h"
#include "tests/storage/projectfile/project_image.h"
#include "tests/storage/projectfile/sample_project.h"

using namespace tarvik_test;

namespace {

template <class T>
T* MakeEvent(std::int64_t position) {
  T* e = CreateEventOf<T>();
  e->position = position;
  return e;
}

class WholeProjectTest : public ProjectFileTest {
 protected:
  Owned<Project> MakeProject() {
    Owned<Project> project = MakeSampleProject(token, folder_, FilePath());
    auto* arrangement = AddNamed(token, *project, new Arrangement(token), L"Song");
    arrangement->SetMonoPanLaw(token, -450);
    arrangement->SetLoopEnabled(token, true);
    arrangement->SetLoopRange(token, 10, 2000);
    arrangement->SetTagCount(token, 2);
    arrangement->SetTagDefinition(token, 0, TagDefinition{L"Drums", true, false, false});
    arrangement->SetTagDefinition(token, 1, TagDefinition{L"Keys", false, true, false});
    auto* map = static_cast<DeviceMap*>(project->FindFirst(ObjectType::DeviceMap));
    auto* preset = project->FindFirst(ObjectType::Preset);
    auto* parameter = project->FindFirst(ObjectType::Parameter);
    for (int i = 0; i < 4; ++i) {
      auto* track = new Track(token);
      track->SetLevel(token, i % 2);
      track->SetName(token, L"Track " + std::to_wstring(i));
      track->SetColor(token, i == 2, 0x102030u * std::uint32_t(i + 1));
      track->SetHeight(token, 40.5f + float(i));
      track->SetTags(token, std::uint32_t(i));
      track->SetSolo(token, i == 1);
      track->SetMute(token, i == 3);
      track->SetDeviceMap(token, map);
      if (i == 0) {
        track->SetPreset(token, preset);
        track->SetParameter(token, parameter);
        track->SetNote(token, L"first");
        track->SetSoloNotes(token, NoteSet::Of({36, 127}));
      }
      arrangement->AddTrack(token, track, nullptr);
      tracks.push_back(track);
    }
    arrangement->SetFocusTrack(token, tracks[2]);

    auto* notes = static_cast<Sequence*>(project->FindFirst(ObjectType::Sequence));
    auto* sound = static_cast<Sound*>(project->FindFirst(ObjectType::Sound));
    auto* tempo = MakeEvent<TempoEvent>(0);
    tempo->Set(0, 3, 4, 500000);
    auto* marker = MakeEvent<MarkerEvent>(50);
    marker->SetText(L"Verse");
    auto* param = MakeEvent<ParamEvent>(60);
    param->Set(60, 99, parameter, tracks[1]);
    auto* sysex = MakeEvent<SysExEvent>(70);
    const std::uint8_t message[] = {0xF0, 0x43, 0x10, 0x01, 0xF7};
    sysex->SetData(message, sizeof message);
    sysex->track = tracks[3];
    auto* seq = static_cast<SourceEvent*>(CreateEvent(EventKind::Seq));
    seq->Set(80, 400, 0, 1.0, notes, tracks[0]);
    auto* snd = static_cast<SoundEvent*>(CreateEvent(EventKind::Sound));
    snd->Set(90, 500, 0, 1.0, sound, tracks[2]);
    snd->gain = -200;
    snd->pan = 30;
    Insert(*arrangement, {tempo, marker, param, sysex, seq, snd});
    auto* note = MakeEvent<NoteEvent>(5);
    note->note = 64, note->velocity = 90, note->length = 30;
    auto* point = MakeEvent<PointEvent>(7);
    point->value = 1234;
    Insert(*notes, {note, point});
    return project;
  }
  void Insert(Sequence& object, std::initializer_list<Event*> events) {
    EventEditScope scope(token, object);
    scope.Begin();
    for (Event* e : events) scope.Insert(e, nullptr);
    scope.Commit();
  }

  std::vector<Track*> tracks;
};

TEST_F(WholeProjectTest, SavesLoadsAndSavesAgainToTheSameBytes) {
  Owned<Project> project = MakeProject();
  FileStatus status = -1;
  const std::string first = WriteBytes(*project, &status);
  ASSERT_EQ(status, kFileOk);
  ASSERT_EQ(ReadFile(FilePath()), kFileOk);
  EXPECT_EQ(WriteBytes(*root_), first);

  auto* arrangement = static_cast<Arrangement*>(root_->FindFirst(ObjectType::Arrangement));
  ASSERT_NE(arrangement, nullptr);
  EXPECT_EQ(arrangement->GetEventCount(), 6);
  EXPECT_EQ(static_cast<Sequence*>(root_->FindFirst(ObjectType::Sequence))->GetEventCount(), 2);
  EXPECT_EQ(arrangement->GetTrackCount(), 4);
  EXPECT_FALSE(root_->IsModified());
  // Two event chunks: the arrangement's and the sequence's.
  std::size_t chunks = 0;
  for (std::size_t at = first.find("evnt"); at != std::string::npos; at = first.find("evnt", at + 4)) ++chunks;
  EXPECT_EQ(chunks, 2u);
}

// The offsets where a chunk of the form ends (the form header included).
std::vector<std::size_t> ChunkEnds(const std::string& file) {
  std::vector<std::size_t> ends;
  std::size_t at = 12;
  while (at + 8 <= file.size()) {
    std::uint32_t size = 0;
    for (int i = 3; i >= 0; --i) size = size << 8 | std::uint8_t(file[at + 4 + std::size_t(i)]);
    at += 8 + size + (size & 1);
    ends.push_back(at);
  }
  return ends;
}

TEST_F(WholeProjectTest, AFileCutAtAnyChunkBoundaryIsRefused) {
  Owned<Project> project = MakeProject();
  const std::string whole = WriteBytes(*project);
  const std::vector<std::size_t> ends = ChunkEnds(whole);
  ASSERT_GE(ends.size(), 10u);
  ASSERT_EQ(ends.back(), whole.size());
  std::vector<std::size_t> cuts = {8, 12};
  cuts.insert(cuts.end(), ends.begin(), ends.end() - 1);
  for (std::size_t cut : cuts) {
    SCOPED_TRACE(cut);
    EXPECT_LT(ReadBytes(whole.substr(0, cut)), 0);
    EXPECT_EQ(root_, nullptr);
  }
}

}  // namespace
