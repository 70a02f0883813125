// Drops on the Notes pane: a dragged note sequence and MIDI files written
// by mido become notes of the edited sequence from the drop time, the
// lowest note on the row under the pointer (clamped to 0..127; Alt keeps
// the numbers), one undo step per drop with its name; text files and
// headers cut short are skipped, other objects refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/text/utf8.h"
#include "editor/view/timeline_services.h"
#include "gui/views/drag_helper.h"
#include "model/objects/model_signals.h"
#include "model/project/project.h"
#include "regions/notes/dropped_notes.h"
#include "tests/regions/notes/notes_edit_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// The files are written by the host's mido: the host tree only.
#ifndef _WIN32
void RunTool(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// A type-0 file at 480 ticks a quarter: a track name, then the notes as
// (note, start, length, velocity) in ticks of the file.
void WriteMidoFile(const std::wstring& path, const std::string& name, const std::string& notes) {
  RunTool("/usr/bin/python3 -c \"import mido\n"
          "f = mido.MidiFile(ticks_per_beat=480)\n"
          "t = mido.MidiTrack(); f.tracks.append(t)\n"
          "t.append(mido.MetaMessage('track_name', name='" + name + "'))\n"
          "ev = []\n"
          "for n, s, l, v in " + notes + ":\n"
          "  ev.append((s, 1, mido.Message('note_on', note=n, velocity=v)))\n"
          "  ev.append((s + l, 0, mido.Message('note_off', note=n, velocity=64)))\n"
          "now = 0\n"
          "for at, _, m in sorted(ev, key=lambda e: (e[0], e[1])):\n"
          "  m.time = at - now; now = at; t.append(m)\n"
          "f.save('" + ToUtf8(path) + "')\"");
}
#endif

class NotesDropTest : public NotesEditTest {
 protected:
  NotesDropTest() {
    ModelSignals::Create();
    TimelineServices services;
    services.drag = &drag;
    // No drag image in these tests.
    drag.starter = [](const DragStartRequest&) {};
    SetTimelineServices(std::move(services));
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    project->SetFilePath(token, folder.Path(L"Song.tvk"));
    arrangement->AttachChild(token, *project, nullptr);
  }
  ~NotesDropTest() override {
    SetTimelineServices({});
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      arrangement->Detach(token);
      project.reset();
    }
    ModelSignals::Destroy();
  }
  int Y(int note) {
    NotesRegion& pane = Pane();
    return pane.Metrics().RowTop(pane.Rows().noteToRow[note]) - pane.VerticalScroll() + 1;
  }
  // Hovers and drops at the point; the effect of the drop.
  int Drop(Point at, std::uint32_t flags = 0) {
    WidgetEvent event{kEventLeftButton, flags, at.x, at.y};
    const int hover = Pane().OnDragOver(event, false, kDragCopy);
    const int dropped = Pane().OnDragOver(event, true, kDragCopy);
    EXPECT_EQ(hover, dropped);
    SignalQueue::DeliverPending();
    return dropped;
  }
  int DropFiles(const std::vector<std::wstring>& paths, Point at) {
    drag.Clear();
    for (const std::wstring& path : paths) drag.AddFile(path, kDraggedMidiFile);
    return Drop(at);
  }

  tarvik_test::TempFolder folder;
  tarvik_test::Owned<Project> project{new Project()};
  DragHelper drag;
};

TEST(DroppedNotes, TheLowestNoteLandsOnTheTargetAndTheRestFollowClamped) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  tarvik_test::Owned<Sequence> source{new Sequence(token)};
  struct Note {
    int number;
    std::int64_t start;
  };
  for (const Note n : {Note{36, 0}, Note{120, 100}, Note{48, 200}}) {
    auto* note = CreateEventOf<NoteEvent>();
    note->note = static_cast<std::uint8_t>(n.number);
    note->position = n.start;
    note->length = 50;
    note->velocity = 77;
    EventEditScope scope(token, *source);
    scope.Begin();
    scope.Insert(note, nullptr);
    scope.Commit();
  }
  struct Case {
    int target;
    std::vector<int> expected;
  };
  const Case cases[] = {{60, {60, 127, 72}}, {-1, {36, 120, 48}}, {0, {0, 84, 12}}};
  for (const Case& c : cases) {
    std::vector<Event*> copies = DroppedNoteCopies(*source, 1000, c.target);
    ASSERT_EQ(copies.size(), 3u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
      const auto* copy = static_cast<const NoteEvent*>(copies[i]);
      EXPECT_EQ(copy->note, c.expected[i]) << c.target;
      EXPECT_EQ(copy->position, 1000 + static_cast<std::int64_t>(i) * 100);
      EXPECT_EQ(copy->velocity, 77);
      EXPECT_TRUE(copy->IsSelected());
      Event::Delete(copies[i], false);
    }
  }
}

TEST_F(NotesDropTest, ADraggedSequenceIsCopiedToTheRowUnderThePointerAsOneStep) {
  Sequence* source = AddSequence();
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    source->SetName(token, L"Riff");
  }
  AddNoteTo(*source, 36, 0, 90);
  AddNoteTo(*source, 43, kBeat, 80);
  AddNote(59, 0, 100, true);
  ShowPane();
  drag.BeginObjectDrag(source, nullptr, {0, 0});
  ASSERT_EQ(drag.Objects().size(), 1u);
  ASSERT_EQ(Drop({view.TimeToX(2 * kBeat) + 1, Y(60)}), kDragCopy);
  auto notes = Notes();
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_FALSE(notes[0]->IsSelected());
  EXPECT_EQ(notes[1]->position, 2 * kBeat);
  EXPECT_EQ(notes[1]->note, 60);
  EXPECT_EQ(notes[2]->position, 3 * kBeat);
  EXPECT_EQ(notes[2]->note, 67);
  EXPECT_EQ(notes[2]->velocity, 80);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStepName(), L"Drop 'Riff'");
  // With Alt the numbers stay.
  Drop({view.TimeToX(4 * kBeat) + 1, Y(60)}, kEventAlt);
  notes = Notes();
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_EQ(notes[3]->note, 36);
}

// A drum list that shows no note has no row to land on: the numbers stay
// and nothing is auditioned.
TEST_F(NotesDropTest, WithoutRowsADropKeepsTheNoteNumbersAndTheHoverIsSilent) {
  int auditions = 0;
  TimelineServices services;
  services.drag = &drag;
  services.auditionNote = [&](const Track*, std::uint8_t, std::uint8_t, std::uint8_t, std::int64_t) { ++auditions; };
  SetTimelineServices(std::move(services));
  Sequence* source = AddSequence();
  AddNoteTo(*source, 36, 0, 90);
  SetNoteMap(NoteSet{}, true);
  ShowPane(true);
  ASSERT_TRUE(Pane().AuditionMode());
  ASSERT_EQ(Pane().Rows().count, 0);
  drag.BeginObjectDrag(source, nullptr, {0, 0});
  ASSERT_EQ(Drop({view.TimeToX(5 * kBeat) + 1, 20}), kDragCopy);
  const auto notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->note, 36);
  EXPECT_EQ(auditions, 0);
}

TEST_F(NotesDropTest, OtherObjectsAndAnArrangementEditorRefuseTheDrop) {
  ShowPane();
  drag.BeginObjectDrag(arrangement.get(), nullptr, {0, 0});
  EXPECT_EQ(Drop({view.TimeToX(kBeat), 50}), kDragRefuse);
  drag.BeginObjectDrag(AddSequence(), nullptr, {0, 0});
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    view.SetObject(token, arrangement.get());
  }
  SignalQueue::DeliverPending();
  EXPECT_EQ(Drop({view.TimeToX(kBeat), 50}), kDragRefuse);
}

#ifndef _WIN32
TEST_F(NotesDropTest, MidiFilesAreOneStepNamedByTheirCountAndOthersAreSkipped) {
  ShowPane();
  const std::wstring first = folder.Path(L"One.mid");
  const std::wstring second = folder.Path(L"Two.mid");
  const std::wstring text = folder.Path(L"Notes.mid");
  const std::wstring cut = folder.Path(L"Cut.mid");
  // A quarter at 480 ticks is 16384 of ours: 240 ticks is an eighth.
  WriteMidoFile(first, "Lead", "[(40, 0, 480, 90), (47, 240, 960, 70)]");
  WriteMidoFile(second, "Pad", "[(52, 0, 1920, 60)]");
  std::ofstream(std::filesystem::path(text)) << "not a MIDI file at all";
  std::ofstream(std::filesystem::path(cut), std::ios::binary) << "MThd\0\0\0\6";
  const Point at{view.TimeToX(kBeat) + 1, Y(60)};

  ASSERT_EQ(DropFiles({text, first, cut}, at), kDragCopy);
  auto notes = Notes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0]->position, kBeat);
  EXPECT_EQ(notes[0]->length, kBeat);
  EXPECT_EQ(notes[0]->note, 60);
  EXPECT_EQ(notes[0]->velocity, 90);
  EXPECT_EQ(notes[1]->position, kBeat + kBeat / 2);
  EXPECT_EQ(notes[1]->length, 2 * kBeat);
  EXPECT_EQ(notes[1]->note, 67);
  EXPECT_EQ(Steps(), 1);
  EXPECT_NE(LastStepName().find(L"Drop '"), std::wstring::npos) << ToUtf8(LastStepName());

  ASSERT_EQ(DropFiles({first, second}, at), kDragCopy);
  EXPECT_EQ(Notes().size(), 5u);
  EXPECT_EQ(Steps(), 2);
  EXPECT_EQ(LastStepName(), L"Drop 2 files");
  // Only unreadable files: nothing at all.
  DropFiles({text, cut}, at);
  EXPECT_EQ(Steps(), 2);
}
#endif

}  // namespace
