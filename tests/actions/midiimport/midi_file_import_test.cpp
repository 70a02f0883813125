/*
 * Builds Standard MIDI Files byte by byte, imports them into a project and checks the tracks,
 * sequences, events and parameters that come out. A test usually hands bytes to ImportTrack or
 * Import, which write a temporary file, run the importer and leave the new arrangement in the
 * fixture. The query helpers then read that arrangement, so they may be called only after an
 * import that built one. Arrangements and devices collect in one project during a test, so a
 * device set up for one import also takes part in the next unless it is deleted.
 */
#include "actions/midiimport/midi_file_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/events/event.h"
#include "model/project/project.h"
#include "core/text/utf8.h"
#include "storage/midifiles/midi_time_scale.h"
#include "tests/actions/midiimport/smf_bytes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {
namespace {

constexpr int kQuarter = 16384;  // a division at which MIDI ticks are positions
// Delta time 0 followed by the end-of-track meta event. Bodies passed to ImportTrack need it added
// by the caller, because the helper wraps the body in a chunk without ending it.
const std::string kEnd = At(0, {0xFF, 0x2F, 0x00});

// The project lasts for the whole test, while arrangement follows the latest Import. A test that
// compares two imports must save the first pointer before it runs the second.
class MidiImportTest : public ModelTest {
 protected:
  FileStatus Import(const std::string& bytes, bool nameUnnamedTracks = true) {
    // The file's base name matters: an arrangement whose file holds no track name is expected to
    // be called "song".
    const std::wstring path = folder.Path(L"song.MID");
    WriteFileBytes(path, bytes);
    MidiFile file(path);
    // The child count tells whether an arrangement was built, independently of the returned
    // status, since an import can fail and still leave one behind.
    const int before = project->GetChildCount();
    const FileStatus status = MidiFileImport(file).Import(token, *project, *project, nameUnnamedTracks);
    // The importer must close the file on failure as well as on success; this helper also runs for
    // the files that are refused.
    EXPECT_FALSE(file.IsOpen());
    // Reset to null when nothing was added, so that a refused file cannot leave the test looking
    // at the arrangement of an earlier import.
    arrangement = project->GetChildCount() > before ? static_cast<Arrangement*>(project->GetLastChild()) : nullptr;
    if (arrangement != nullptr) {
      EXPECT_EQ(arrangement->GetType(), ObjectType::Arrangement);
    }
    return status;
  }
  // Makes a format 0 file with a single track chunk. With the division kQuarter, a delta time in
  // the body can be compared with positions directly, without rounding.
  FileStatus ImportTrack(const std::string& body, bool nameUnnamedTracks = true) {
    return Import(MidiFileBytes(0, kQuarter, {body}), nameUnnamedTracks);
  }

  // Names come in list order, with nested tracks following the track they belong to, so one
  // comparison checks both the names and the order.
  std::vector<std::wstring> TrackNames() const {
    std::vector<std::wstring> names;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      names.push_back(t->GetName());
    return names;
  }
  // Gives the first track of that name, or null. Imported tracks can share a name, as the two
  // channels of a named format 0 chunk do, so use it only where the name is unique.
  Track* FindTrack(const std::wstring& name) const {
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
      if (t->GetName() == name) return t;
    return nullptr;
  }
  // The cast is unchecked: T must be the class that belongs to kind. Events keep the arrangement's
  // order, which tests rely on when they index the result.
  template <class T>
  std::vector<T*> EventsOf(EventKind kind) const {
    std::vector<T*> events;
    for (Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e))
      if (e->Kind() == kind) events.push_back(static_cast<T*>(e));
    return events;
  }
  // Looks only at direct children of the arrangement, in child order. The IsSequence test must
  // come before the cast, because the arrangement has children of other types too.
  std::vector<Sequence*> Sequences(SequenceKind kind) const {
    std::vector<Sequence*> found;
    for (DatabaseObject* c = arrangement->GetFirstChild(); c != nullptr; c = c->NextSibling())
      if (c->IsSequence() && static_cast<Sequence*>(c)->GetKind() == kind) found.push_back(static_cast<Sequence*>(c));
    return found;
  }
  // Position, length, note, velocity and release velocity of every note of
  // every note sequence, sorted.
  using NoteRow = std::tuple<std::int64_t, std::int64_t, int, int, int>;
  // Rows from different channels are mixed and then sorted by position first, so expected tables
  // need not follow the order in which sequences were made or notes ended.
  std::vector<NoteRow> Notes() const {
    std::vector<NoteRow> rows;
    for (Sequence* s : Sequences(SequenceKind::Notes))
      for (Event* e = s->FirstEvent(); e != nullptr; e = s->NextEvent(e)) {
        auto* n = static_cast<NoteEvent*>(e);
        rows.emplace_back(n->position, n->length, n->note, n->velocity, n->releaseVelocity);
      }
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Collects the points of all curves into one sorted list, which shows how messages of different
  // controllers were spread over positions.
  std::vector<std::int64_t> PointPositions() const {
    std::vector<std::int64_t> positions;
    for (Sequence* s : Sequences(SequenceKind::Curve))
      for (Event* e = s->FirstEvent(); e != nullptr; e = s->NextEvent(e)) positions.push_back(e->position);
    std::sort(positions.begin(), positions.end());
    return positions;
  }

  // An instrument mapping that plays MIDI channel `channel`, with a device
  // definition.
  DeviceMap* Instrument(std::uint8_t channel, DeviceDefinition** definition = nullptr) {
    auto* map = Make<DeviceMap>(*project);
    map->SetInstrument(token, true);
    map->EnableMidiOutput(token);
    map->SetMidiOutputChannel(token, channel);
    auto* made = Make<DeviceDefinition>(*project);
    map->SetDeviceDefinition(token, made);
    if (definition != nullptr) *definition = made;
    return map;
  }
  // The new object is handed to the tree under parent and is not deleted here. T needs a default
  // constructor and must be a type that parent can hold.
  template <class T>
  T* Make(DatabaseObject& parent) {
    auto* o = new T();
    o->AttachChild(token, parent, nullptr);
    return o;
  }

  Owned<Project> project{new Project};
  TempFolder folder;
  // Not owned: it points at a child of project and is null until an import has built an
  // arrangement.
  Arrangement* arrangement = nullptr;
};

// Separates two levels of checking. IsStandardMidiFile looks at the chunk name and header length,
// so a file with an unusable division still counts as standard, and only Import refuses it. In
// each refused case the project must stay without a new arrangement.
TEST_F(MidiImportTest, HeaderIsCheckedBeforeAnythingIsBuilt) {
  struct Case {
    const char* name;
    std::string bytes;
    bool standard;
    FileStatus status;
  };
  const std::string track = Chunk("MTrk", MetaText(0, 0x06, "m") + kEnd);
  // A header longer than 6 bytes is accepted and its surplus skipped: "xyz" makes the length 9,
  // and the track chunk after it must still be found. A length of 5 is refused. In the division
  // 0xE728 the top bit is set, which marks time-code units instead of ticks per quarter.
  const Case cases[] = {
      {"plain header", MidiFileBytes(1, 96, {MetaText(0, 0x06, "m") + kEnd}), true, kFileOk},
      {"longer header, extra bytes skipped",
       Chunk("MThd", BigEndian(1, 2) + BigEndian(1, 2) + BigEndian(96, 2) + "xyz") + track, true, kFileOk},
      {"header length 5", "MThd" + BigEndian(5, 4) + BigEndian(0, 2) + BigEndian(1, 2) + BigEndian(96, 2) + track,
       false, kFileFailed},
      {"another format", Chunk("RIFF", std::string(10, 'x')), false, kFileFailed},
      {"too short", "MThd" + BigEndian(6, 4), false, kFileFailed},
      {"division 0", MidiFileBytes(1, 0, {kEnd}), true, kFileFailed},
      {"time-code division", MidiFileBytes(1, 0xE728, {kEnd}), true, kFileFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = folder.Path(L"probe.mid");
    WriteFileBytes(path, c.bytes);
    MidiFile file(path);
    EXPECT_EQ(IsStandardMidiFile(file), c.standard);
    // The check leaves the file open, so the caller has to close it or go on to import from it.
    EXPECT_TRUE(file.IsOpen());
    file.Close();
    EXPECT_EQ(Import(c.bytes), c.status);
    ASSERT_EQ(arrangement != nullptr, Succeeded(c.status));
    if (arrangement != nullptr) {
      EXPECT_EQ(EventsOf<MarkerEvent>(EventKind::Marker).size(), 1u);
    }
  }
}

// A missing file must report the failure of opening it, distinct from kFileFailed, which the
// importer gives for content it cannot use.
TEST_F(MidiImportTest, AFileThatCannotBeOpenedGivesTheOpenFailure) {
  MidiFile file(folder.Path(L"missing.mid"));
  EXPECT_FALSE(IsStandardMidiFile(file));
  const FileStatus status = MidiFileImport(file).Import(token, *project, *project, true);
  EXPECT_FALSE(Succeeded(status));
  EXPECT_NE(status, kFileFailed);
  EXPECT_EQ(project->FindFirstArrangement(), nullptr);
}

TEST_F(MidiImportTest, TicksBecomePositionsByTheDivision) {
  // At 96 ticks a quarter, tick 1 is 16384 / 96 = 170.67 and becomes 171; tick 1 + 95 = 96 is
  // exactly 16384. The cue point (type 0x07) becomes a marker just like type 0x06. Two markers at
  // one tick share a position, and an empty text is stored as null.
  ASSERT_EQ(Import(MidiFileBytes(0, 96, {MetaText(1, 0x06, "one") + MetaText(95, 0x07, "cue") +
                                         MetaText(0, 0x06, "") + kEnd})),
            kFileOk);
  std::vector<std::pair<std::int64_t, std::wstring>> markers;
  for (MarkerEvent* m : EventsOf<MarkerEvent>(EventKind::Marker))
    markers.emplace_back(m->position, m->text != nullptr ? m->text : L"<none>");
  EXPECT_EQ(markers, (std::vector<std::pair<std::int64_t, std::wstring>>{
                         {171, L"one"}, {16384, L"cue"}, {16384, L"<none>"}}));

  // Rounded to the nearest position, so that the 384 ticks a quarter of an
  // exported file come back to the same ticks.
  struct Case {
    int division;
    std::uint32_t tick;
    std::int64_t position;
  };
  // With 384 ticks a quarter, tick 1 is 42.67 and gives 43, while tick 383 is 16341.33 and gives
  // 16341. With 0x7FFF, the largest division, tick 1 is just above one half and rounds up to 1.
  const Case cases[] = {{96, 1, 171}, {384, 1, 43}, {384, 383, 16341}, {480, 1, 34}, {0x7FFF, 1, 1},
                        {0x7FFF, 0x7FFF, 16384}, {1, 3, 3 * 16384}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.division << " " << c.tick);
    ASSERT_EQ(Import(MidiFileBytes(0, c.division, {MetaText(c.tick, 0x06, "m") + kEnd})), kFileOk);
    ASSERT_EQ(EventsOf<MarkerEvent>(EventKind::Marker).size(), 1u);
    EXPECT_EQ(EventsOf<MarkerEvent>(EventKind::Marker)[0]->position, c.position);
  }
}

TEST_F(MidiImportTest, PositionsFarOutAreBounded) {
  std::string body;
  // 0x0FFFFFFF is the largest delta time that fits in four bytes. The running sum passes 32 bits
  // at the 17th marker, so ticks have to be added up in a wider type. At division 1 each tick is
  // also worth 16384 positions.
  for (int i = 0; i < 80; ++i) body += MetaText(0x0FFFFFFF, 0x06, "m");
  ASSERT_EQ(Import(MidiFileBytes(0, 1, {body + kEnd})), kFileOk);
  const auto markers = EventsOf<MarkerEvent>(EventKind::Marker);
  ASSERT_EQ(markers.size(), 80u);
  EXPECT_EQ(markers.front()->position, std::int64_t{0x0FFFFFFF} * 16384);
  // Markers beyond the limit are held at it and not dropped, which is why all 80 are still
  // counted.
  EXPECT_EQ(markers.back()->position, kMaxImportedPosition);
}

TEST_F(MidiImportTest, ANoteOfAMidiTickLastsAtLeastOnePosition) {
  struct Case {
    int division;
    std::uint32_t on, length;  // MIDI ticks
    std::int64_t position, positions;
  };
  // With division 0x7FFF, ticks 1 and 2 become 0.50002 and 1.00003, so both ends of the note round
  // to 1. The length is then raised from 0 to 1, or a note that does last in the file would become
  // empty. Only a note whose end is at its own tick keeps length 0.
  const Case cases[] = {
      {0x7FFF, 1, 1, 1, 1},  // ticks 1 and 2 both round to position 1
      {0x7FFF, 0, 1, 0, 1},
      {0x7FFF, 1, 0, 1, 0},  // a note that ends at its own tick stays empty
      {96, 0, 1, 0, 171},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.division << " " << c.on << " " << c.length);
    ASSERT_EQ(Import(MidiFileBytes(0, c.division, {At(c.on, {0x90, 60, 100}) + At(c.length, {0x80, 60, 0}) + kEnd})),
              kFileOk);
    EXPECT_EQ(Notes(), (std::vector<NoteRow>{{c.position, c.positions, 60, 100, 0}}));
  }
}

TEST_F(MidiImportTest, CopyrightNoticesAreLinesOfTheNote) {
  struct Case {
    std::vector<std::string> notices;
    std::wstring note;
  };
  // A notice gets a line end only if it has none. For "a", "b\n" and an empty notice, the first
  // gains "\r\n", the second keeps its bare "\n" and the third adds nothing, not even an empty
  // line.
  const Case cases[] = {
      {{"(c) us"}, L"(c) us\r\n"},
      {{"(c) us\r\n"}, L"(c) us\r\n"},  // as exported: no second line end
      {{"a", "b\n", ""}, L"a\r\nb\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notices.front());
    std::string body;
    for (const std::string& notice : c.notices) body += MetaText(0, 0x02, notice);
    ASSERT_EQ(ImportTrack(body + kEnd), kFileOk);
    EXPECT_EQ(arrangement->GetNote(), c.note);
  }
}

TEST_F(MidiImportTest, ChannelsOfAFormat0FileGetSequencesAndTracks) {
  struct Case {
    const char* name;
    std::string trackName;
    bool nameUnnamed;
    std::wstring arrangementName;
    std::vector<std::wstring> tracks;
  };
  // The chunk name serves both the arrangement and each of its tracks. Without one, the
  // arrangement takes the file name, and nameUnnamed decides whether tracks copy it or are named
  // by channel. Status bytes 0x90 and 0x92 carry channels 0 and 2, shown as 1 and 3.
  const Case cases[] = {
      {"named chunk", "Lead", true, L"Lead", {L"Lead", L"Lead"}},
      {"unnamed, named after the arrangement", "", true, L"song", {L"song", L"song"}},
      {"unnamed, named by channel", "", false, L"song", {L"MIDI channel 1", L"MIDI channel 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.trackName.empty() ? "" : MetaText(0, 0x03, c.trackName);
    ASSERT_EQ(ImportTrack(name + At(0, {0x90, 60, 100}) + At(0, {0x92, 64, 90}) + At(100, {0x80, 60, 0}) +
                              At(0, {0x82, 64, 0}) + kEnd,
                          c.nameUnnamed),
              kFileOk);
    EXPECT_EQ(arrangement->GetName(), c.arrangementName);
    EXPECT_EQ(TrackNames(), c.tracks);
    const std::vector<Sequence*> notes = Sequences(SequenceKind::Notes);
    ASSERT_EQ(notes.size(), 2u);
    const std::vector<SourceEvent*> seqs = EventsOf<SourceEvent>(EventKind::Seq);
    ASSERT_EQ(seqs.size(), 2u);
    EXPECT_EQ(seqs[0]->Source(), notes[0]);
    // The notes end at tick 100, but the event that plays the sequence is extended to a whole bar:
    // 4 * 16384 = 65536 positions in the default signature.
    EXPECT_EQ(seqs[0]->length, 4 * kQuarter) << "one bar";
    EXPECT_EQ(seqs[0]->GetTrack(), arrangement->FirstListedTrack());
    EXPECT_EQ(arrangement->FirstListedTrack()->Properties().colourEnabled, true);
    // Building the arrangement changes it many times, yet a fresh import must not count as an
    // unsaved change.
    EXPECT_FALSE(arrangement->IsModified());
  }
}

TEST_F(MidiImportTest, Format1FileWithTempoTrackNotesAndANameOnlyChunk) {
  // The tempo bytes 07 A1 20 are 500000 microseconds a quarter, or 120 beats a minute, stored as
  // 120 * 10000 = 1200000. The signature bytes 3 and 2 mean 3/4, since the denominator is given as
  // a power of two.
  const std::string tempoTrack = MetaText(0, 0x03, "Title") + MetaText(0, 0x02, "(c) us") +
                                 At(0, {0xFF, 0x51, 3, 0x07, 0xA1, 0x20}) + At(0, {0xFF, 0x58, 4, 3, 2, 24, 8}) +
                                 kEnd;
  const std::string bass = MetaText(0, 0x03, "Bass") + At(0, {0x91, 40, 80}) + At(10, {0x81, 40, 0}) + kEnd;
  const std::string empty = MetaText(0, 0x03, "Empty") + kEnd;
  ASSERT_EQ(Import(MidiFileBytes(1, kQuarter, {tempoTrack, bass, empty})), kFileOk);
  EXPECT_EQ(arrangement->GetName(), L"Title");
  EXPECT_EQ(arrangement->GetNote(), L"(c) us\r\n");
  // The first chunk has a name but only notice, tempo and signature, so it names the arrangement
  // and gets no track. A later chunk with nothing but a name does get one, minimized and without
  // events.
  EXPECT_EQ(TrackNames(), (std::vector<std::wstring>{L"Bass", L"Empty"}));
  EXPECT_TRUE(FindTrack(L"Empty")->Properties().laneMinimized);
  EXPECT_EQ(FindTrack(L"Empty")->FirstEvent(), nullptr);
  EXPECT_EQ(Notes(), (std::vector<NoteRow>{{0, 10, 40, 80, 0}}));
  const auto tempos = EventsOf<TempoEvent>(EventKind::Tempo);
  ASSERT_EQ(tempos.size(), 1u);
  EXPECT_EQ(tempos[0]->tempo, 1'200'000u);
  EXPECT_EQ(arrangement->FindSignatureSegment(0)->numerator, 3);
  EXPECT_EQ(arrangement->FindSignatureSegment(0)->denominator, 4u);
  // The arrangement must be the last child of the project, which the Import helper also depends on
  // to find it.
  EXPECT_EQ(project->GetLastChild(), arrangement);
}

TEST_F(MidiImportTest, RunningStatusAndNoteEnds) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::tuple<std::int64_t, std::int64_t, int, int, int>> notes;
  };
  // Running status survives meta events and SysEx here, so the bytes 62, 90 after the text still
  // mean note on. A note ended by velocity 0 gets release velocity 64, while a real note off
  // supplies its own. For equal notes started at 0 and 2, the note off at 4 ends the later one
  // with length 2; the earlier one stays pending and is dropped.
  const Case cases[] = {
      {"running status across a meta event, velocity 0 ends a note",
       At(0, {0x90, 60, 100}) + MetaText(0, 0x01, "x") + At(0, {62, 90}) + At(10, {60, 0}) +
           At(10, {0x80, 62, 32}),
       {{0, 10, 60, 100, 64}, {0, 20, 62, 90, 32}}},
      {"running status across SysEx",
       At(0, {0x90, 60, 100}) + At(0, {0xF0, 1, 0xF7}) + At(5, {60, 0}),
       {{0, 5, 60, 100, 64}}},
      {"the newer of two equal notes ends first",
       At(0, {0x90, 60, 100}) + At(1, {0x90, 62, 100}) + At(1, {0x90, 60, 101}) + At(1, {0x80, 62, 0}) +
           At(1, {0x80, 60, 0}),
       {{1, 2, 62, 100, 0}, {2, 2, 60, 101, 0}}},
      {"a data byte without running status is skipped", At(0, {60}) + At(0, {0x90, 61, 1}) + At(3, {0x80, 61, 0}),
       {{0, 3, 61, 1, 0}}},
      {"a status byte as data drops the message", At(0, {0x90, 60, 0x85}) + At(0, {0x80, 60, 0}), {}},
      {"system status bytes are skipped with their data", At(0, {0xF8}) + At(0, {0xF1}) + At(0, {5}) + At(0, {0x90, 60, 1}) +
           At(2, {0x80, 60, 0}),
       {{0, 2, 60, 1, 0}}},
      {"a pending note at the end is dropped", At(0, {0x90, 60, 100}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ImportTrack(c.body + kEnd), kFileOk);
    EXPECT_EQ(Notes(), c.notes);
  }
}

// Positions are pushed apart to preserve the order of different messages at one tick. The
// controllers at tick 100 land on 100 and 101 and the notes on 102. Both notes may share 102, so a
// chord stays together. Their end at tick 200 does not move, which leaves a length of 200 - 102 =
// 98.
TEST_F(MidiImportTest, MessagesAtOneTickKeepFileOrder) {
  ASSERT_EQ(ImportTrack(At(100, {0xB0, 7, 100}) + At(0, {0xB0, 10, 64}) + At(0, {0x90, 60, 1}) +
                        At(0, {0x90, 64, 1}) + At(100, {0x80, 60, 0}) + At(0, {0x80, 64, 0}) + kEnd),
            kFileOk);
  EXPECT_EQ(PointPositions(), (std::vector<std::int64_t>{100, 101}));
  EXPECT_EQ(Notes(), (std::vector<NoteRow>{{102, 98, 60, 1, 0}, {102, 98, 64, 1, 0}}));
}

TEST_F(MidiImportTest, TempoAndTimeSignatureEvents) {
  using Row = std::tuple<std::int64_t, std::uint32_t, int, int>;  // position, tempo, numerator, exponent
  struct Case {
    const char* name;
    std::string body;
    std::vector<Row> tempos;
  };
  const std::string tempo120 = At(0, {0xFF, 0x51, 3, 0x07, 0xA1, 0x20});
  // A 0 in a row means that the event does not set that value. A tempo of 1 microsecond would need
  // 600000000000, far above 32 bits, and is held at 0xFFFFFFFF. An exponent that is too large is
  // treated differently depending on whether a tempo is already at the tick: 9 alone gives 0, and
  // 200 merged gives 7.
  const Case cases[] = {
      {"tempo and signature at one tick merge", tempo120 + At(0, {0xFF, 0x58, 4, 6, 3, 24, 8}), {{0, 1'200'000, 6, 3}}},
      {"signature then tempo merge", At(0, {0xFF, 0x58, 4, 6, 3, 24, 8}) + tempo120, {{0, 1'200'000, 6, 3}}},
      {"separate ticks", tempo120 + At(10, {0xFF, 0x58, 4, 3, 2, 24, 8}), {{0, 1'200'000, 0, 0}, {10, 0, 3, 2}}},
      {"a tempo beyond the field is held at its largest", At(0, {0xFF, 0x51, 3, 0, 0, 1}), {{0, 0xFFFFFFFFu, 0, 0}}},
      {"a tempo of 0 microseconds is no tempo", At(0, {0xFF, 0x51, 3, 0, 0, 0}), {{0, 0, 0, 0}}},
      {"a lone exponent of 8 or more is 0", At(0, {0xFF, 0x58, 4, 4, 9, 24, 8}), {{0, 0, 4, 0}}},
      {"a merged exponent above 7 is clamped", tempo120 + At(0, {0xFF, 0x58, 4, 4, 200, 24, 8}),
       {{0, 1'200'000, 4, 7}}},
      {"short tempo and signature data are ignored", At(0, {0xFF, 0x51, 2, 1, 2}) + At(0, {0xFF, 0x58, 1, 4}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ImportTrack(c.body + kEnd), kFileOk);
    std::vector<Row> rows;
    for (TempoEvent* t : EventsOf<TempoEvent>(EventKind::Tempo))
      rows.emplace_back(t->position, t->tempo, t->numerator, t->denominatorShift);
    EXPECT_EQ(rows, c.tempos);
  }
}

TEST_F(MidiImportTest, SysExInBothFormsGoesOnTheParametersTrack) {
  // The F0 form leaves its status byte out of the counted data, so the importer puts it back in
  // front. The F7 form is stored exactly as its data stands. An F0 message of length 0 makes no
  // event.
  ASSERT_EQ(ImportTrack(At(5, {0xF0, 3, 0x7E, 0x7F, 0xF7}) + At(0, {0xF7, 2, 0xF8, 0xF7}) + At(0, {0xF0, 0}) + kEnd,
                        false),
            kFileOk);
  const auto sysex = EventsOf<SysExEvent>(EventKind::SysEx);
  ASSERT_EQ(sysex.size(), 2u);
  EXPECT_EQ(std::vector<std::uint8_t>(sysex[0]->data, sysex[0]->data + sysex[0]->size),
            (std::vector<std::uint8_t>{0xF0, 0x7E, 0x7F, 0xF7}));
  EXPECT_EQ(std::vector<std::uint8_t>(sysex[1]->data, sysex[1]->data + sysex[1]->size),
            (std::vector<std::uint8_t>{0xF8, 0xF7}));
  EXPECT_EQ(sysex[0]->position, 5);
  // Both messages are at tick 5; the second moves to 6 so that their order is kept.
  EXPECT_EQ(sysex[1]->position, 6);
  // No message names a channel, so the events go beneath a track for the first channel.
  EXPECT_EQ(TrackNames(), (std::vector<std::wstring>{L"MIDI channel 1", L"Parameters"}));
  Track* parameters = FindTrack(L"Parameters");
  EXPECT_TRUE(parameters->IsParameterTrack());
  EXPECT_EQ(parameters->GetLevel(), 1);
  EXPECT_EQ(sysex[0]->GetTrack(), parameters);
}

TEST_F(MidiImportTest, DeviceSysExBecomesParameterEventsOfTheNamedChannel) {
  struct Case {
    const char* name;
    std::uint8_t mapChannel;
    std::wstring pattern;
    std::string events;
    std::vector<std::wstring> tracks;
    std::int32_t value;
  };
  // The channel comes from a channel prefix, from the message itself or from the last channel
  // message. In the second case the byte 0x15 matches 0x10 with 5 in its low four bits, so the
  // track is "MIDI channel 6" although the mapping plays channel 0. The Volume track in the third
  // case comes from the controller message that sets the channel.
  const Case cases[] = {
      {"channel prefix", 3, L"F0 7D [VALUE] F7", At(0, {0xFF, 0x20, 1, 3}) + At(0, {0xF0, 3, 0x7D, 5, 0xF7}),
       {L"MIDI channel 4", L"Parameters"}, 5},
      {"channel named in the message", 0, L"F0 7D 10|[CHANNEL 0:4] [VALUE] F7", At(0, {0xF0, 4, 0x7D, 0x15, 9, 0xF7}),
       {L"MIDI channel 6", L"Parameters"}, 9},
      {"the last channel message sets the channel", 2, L"F0 7D [VALUE] F7",
       At(0, {0xB2, 7, 1}) + At(0, {0xF0, 3, 0x7D, 6, 0xF7}), {L"MIDI channel 3", L"Parameters", L"Volume"}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceDefinition* definition = nullptr;
    DeviceMap* map = Instrument(c.mapChannel, &definition);
    auto* parameter = Make<Parameter>(*definition);
    parameter->SetKind(token, parameter_kind::kSysEx);
    parameter->SetRange(token, 0, 127, 0, 0);
    parameter->SetSysExTemplate(token, c.pattern);
    ASSERT_EQ(ImportTrack(c.events + kEnd, false), kFileOk);
    EXPECT_EQ(EventsOf<SysExEvent>(EventKind::SysEx).size(), 0u);
    const auto params = EventsOf<ParamEvent>(EventKind::Param);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0]->value, c.value);
    EXPECT_EQ(params[0]->GetParameter(), parameter);
    ASSERT_GE(TrackNames().size(), 2u);
    std::vector<std::wstring> names = TrackNames();
    // Compares only the leading names that the case lists; further tracks would not fail the test.
    names.resize(std::min(names.size(), c.tracks.size()));
    EXPECT_EQ(names, c.tracks);
    EXPECT_EQ(params[0]->GetTrack(), FindTrack(L"Parameters"));
    // The project is shared by all cases, so the device must go before the next case adds one, or
    // the old template could still match.
    map->Delete(token);
    definition->Delete(token);
  }
}

TEST_F(MidiImportTest, ControllersBecomeCurvesOnTracksOfTheirOwn) {
  // Pitch bend sends its low seven bits first: 00 40 is 8192 and 7F 7F is 16383. Point values are
  // fractions of the range, so the centre is 8192/16383, slightly above one half, and the top is
  // exactly kFractionOne.
  ASSERT_EQ(ImportTrack(At(0, {0xE0, 0x00, 0x40}) + At(10, {0xE0, 0x7F, 0x7F}) + At(0, {0xD0, 64}) +
                            At(0, {0xA0, 60, 127}) + kEnd,
                        false),
            kFileOk);
  const std::vector<Sequence*> curves = Sequences(SequenceKind::Curve);
  ASSERT_EQ(curves.size(), 3u);
  Sequence* bend = curves[0];
  ASSERT_EQ(bend->GetEventCount(), 2);
  EXPECT_EQ(static_cast<PointEvent*>(bend->FirstEvent())->value, 8192ull * kFractionOne / 16383)
      << "centre of -8192..8191";
  EXPECT_EQ(static_cast<PointEvent*>(bend->LastEvent())->value, kFractionOne);
  EXPECT_EQ(bend->GetEndPosition(), 10);
  std::vector<std::wstring> names = TrackNames();
  // One track for the channel plus one for each of the three curves, which lie one level below it
  // and take their sequence's name.
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], L"MIDI channel 1");
  EXPECT_EQ(names[1], bend->GetName());
  Track* curveTrack = FindTrack(bend->GetName());
  EXPECT_EQ(curveTrack->GetLevel(), 1);
  EXPECT_TRUE(curveTrack->IsParameterTrack());
  const auto seqs = EventsOf<SourceEvent>(EventKind::Seq);
  ASSERT_EQ(seqs.size(), 3u) << "curve events are not cut";
  EXPECT_EQ(seqs[0]->Source(), bend);
  EXPECT_EQ(seqs[0]->length, 4 * kQuarter);
  EXPECT_EQ(seqs[0]->GetTrack(), curveTrack);
}

TEST_F(MidiImportTest, ParametersMadeForControllersStayWithTheArrangement) {
  // Volume, sustain, pitch bend and poly pressure, with no device that knows them.
  const std::string body = At(0, {0xB0, 7, 100}) + At(0, {0xB0, 64, 127}) + At(0, {0xE0, 0, 0x40}) +
                           At(0, {0xA0, 60, 50}) + At(10, {0xB0, 64, 0}) + kEnd;
  ASSERT_EQ(ImportTrack(body, false), kFileOk);
  // Kept so that the first arrangement can be checked again after the second import, which must
  // make parameters of its own and not reuse or take over those of the first.
  Arrangement* first = arrangement;
  ASSERT_EQ(ImportTrack(body, false), kFileOk);
  for (Arrangement* a : {first, arrangement}) {
    std::vector<std::pair<int, int>> played;  // kind and number of each curve track's parameter
    for (Track* t = a->FirstListedTrack(); t != nullptr; t = a->TrackAfter(t)) {
      // Skips the channel track and tracks without events, leaving those that play a curve.
      if (t->FirstEvent() == nullptr || !t->IsParameterTrack()) continue;
      auto* parameter = static_cast<Parameter*>(t->GetParameter());
      ASSERT_NE(parameter, nullptr) << ToUtf8(t->GetName());
      ASSERT_NE(parameter->GetParent(), nullptr);
      EXPECT_EQ(parameter->GetParent()->GetParent(), a) << "kept in a folder of the arrangement";
      EXPECT_EQ(parameter->GetParent()->GetName(), L"Parameters");
      // Poly pressure is told apart by note number, the other kinds by controller number. Sustain
      // occurs twice in the body but has to share one parameter, hence four rows for five
      // messages.
      played.emplace_back(parameter->GetKind(), parameter->GetKind() == parameter_kind::kPolyPressure
                                                    ? parameter->GetNoteNumber()
                                                    : parameter->GetControllerNumber());
    }
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, (std::vector<std::pair<int, int>>{{0xA0, 60}, {0xB0, 7}, {0xB0, 64}, {0xE0, 0}}));
    // Searches the whole tree under the arrangement, so a parameter left over in any folder would
    // raise the count above 4.
    int kept = 0;
    for (DatabaseObject* o = a->FindFirst(ObjectType::Parameter); o != nullptr; o = DatabaseObject::FindNext(a, o))
      ++kept;
    EXPECT_EQ(kept, 4) << "only parameters that tracks play are kept";
    EXPECT_FALSE(a->IsModified());
  }
}

TEST_F(MidiImportTest, ACurveEventCoversItsLastPoint) {
  struct Case {
    const char* name;
    std::string body;
    std::int64_t length;
  };
  // An event ends just before its position plus length. A point at 65536 lies on the bar line and
  // would fall outside an event of length 65536, so the event grows by another bar to 131072.
  const Case cases[] = {
      {"one value at the start", At(0, {0xB0, 7, 100}), 4 * kQuarter},
      {"the last value inside a bar", At(0, {0xB0, 7, 100}) + At(10, {0xB0, 7, 90}), 4 * kQuarter},
      {"the last value on a bar line", At(0, {0xB0, 7, 100}) + At(4 * kQuarter, {0xB0, 7, 90}), 8 * kQuarter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ImportTrack(c.body + kEnd, false), kFileOk);
    ASSERT_EQ(Sequences(SequenceKind::Curve).size(), 1u);
    const auto seqs = EventsOf<SourceEvent>(EventKind::Seq);
    ASSERT_EQ(seqs.size(), 1u);
    EXPECT_EQ(seqs[0]->position, 0);
    EXPECT_EQ(seqs[0]->length, c.length);
  }
}

TEST_F(MidiImportTest, DeviceParameterWithoutCurveRecordingBecomesParameterEvents) {
  DeviceDefinition* definition = nullptr;
  Instrument(0, &definition);
  auto* volume = Make<Parameter>(*definition);
  volume->SetMidiMessage(token, parameter_kind::kControlChange, 7);
  // With curve recording off, each controller message becomes a separate event on the shared
  // Parameters track and keeps its plain value, 100 or 50, where a curve point would hold a
  // fraction.
  volume->SetRecordAsCurve(token, false);
  ASSERT_EQ(ImportTrack(At(0, {0xB0, 7, 100}) + At(10, {0xB0, 7, 50}) + kEnd, false), kFileOk);
  EXPECT_TRUE(Sequences(SequenceKind::Curve).empty());
  std::vector<std::pair<std::int64_t, std::int32_t>> values;
  for (ParamEvent* p : EventsOf<ParamEvent>(EventKind::Param)) {
    values.emplace_back(p->position, p->value);
    EXPECT_EQ(p->GetParameter(), volume);
    EXPECT_EQ(p->GetTrack(), FindTrack(L"Parameters"));
  }
  EXPECT_EQ(values, (std::vector<std::pair<std::int64_t, std::int32_t>>{{0, 100}, {10, 50}}));

  // Values outside the parameter's range are held at its ends.
  volume->SetRange(token, 10, 20, 10, 0);
  ASSERT_EQ(ImportTrack(At(0, {0xB0, 7, 0}) + At(10, {0xB0, 7, 127}) + kEnd, false), kFileOk);
  values.clear();
  for (ParamEvent* p : EventsOf<ParamEvent>(EventKind::Param)) values.emplace_back(p->position, p->value);
  EXPECT_EQ(values, (std::vector<std::pair<std::int64_t, std::int32_t>>{{0, 10}, {10, 20}}));
}

TEST_F(MidiImportTest, InitialProgramChangeSelectsAPreset) {
  struct Case {
    const char* name;
    std::string events;
    std::wstring preset;  // empty: none
    std::size_t curves;
  };
  const std::string note = At(0, {0x90, 60, 1}) + At(1, {0x80, 60, 0});
  // A preset replaces the program and bank curves only if the channel has one program change, it
  // comes before the first note and its position is at most 1. One bank byte at 0 pushes the
  // program to 1, which is accepted. Two bank bytes push it to 2, so all three curves remain,
  // although a preset with that very number exists.
  const Case cases[] = {
      {"program alone", At(0, {0xC0, 5}) + note, L"Piano", 0},
      {"bank MSB, then program at position 1", At(0, {0xB0, 0, 1}) + At(0, {0xC0, 5}) + note, L"Bank 1 Piano", 0},
      {"both bank bytes push the program to position 2",
       At(0, {0xB0, 0, 1}) + At(0, {0xB0, 32, 2}) + At(0, {0xC0, 5}) + note, L"", 3},
      {"a second program change later", At(0, {0xC0, 5}) + note + At(100, {0xC0, 6}), L"", 1},
      {"a program after the first note", note + At(0, {0xC0, 5}), L"", 1},
      {"no matching preset keeps the curve", At(0, {0xC0, 9}) + note, L"", 1},
  };
  DeviceDefinition* definition = nullptr;
  Instrument(0, &definition);
  const auto addPreset = [&](const wchar_t* name, std::int32_t kind, std::int32_t number) {
    auto* preset = Make<Preset>(*definition);
    preset->SetName(token, name);
    preset->SetKind(token, kind);
    preset->SetProgramNumber(token, number);
  };
  // The number packs the program in the low seven bits, the low bank byte from bit 7 and the high
  // bank byte from bit 14. Program 5 in bank 1 is 5 + 16384 = 16389, and with low bank byte 2 it
  // is 16389 + 256 = 16645.
  addPreset(L"Bank 1 Piano", preset_kind::kProgramBankMsb, 5 | 1 << 14);
  addPreset(L"Piano", preset_kind::kProgramChange, 5);
  addPreset(L"Bank 1.2 Piano", preset_kind::kProgramBankBoth, 5 | 1 << 14 | 2 << 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ImportTrack(c.events + kEnd, false), kFileOk);
    const DatabaseObject* preset = arrangement->FirstListedTrack()->GetPreset();
    EXPECT_EQ(preset != nullptr ? preset->GetName() : L"", c.preset);
    EXPECT_EQ(Sequences(SequenceKind::Curve).size(), c.curves);
  }
}

// Damage inside a chunk whose own length is right ends that chunk quietly: the import succeeds,
// and what came before the damage is kept.
TEST_F(MidiImportTest, ReadsStopAtTheEndOfTheChunk) {
  struct Case {
    const char* name;
    std::string body;  // after a marker "ok" at tick 0
  };
  // Variable-length numbers may take at most four bytes, so a fifth one ends the reading, even
  // where the bytes after it would form a note on. A length that exceeds the rest of the chunk,
  // such as 16 with two bytes left, yields no event at all, not a shortened one.
  const Case cases[] = {
      {"note on missing its velocity", At(0, {0x90, 60})},
      {"delta time running out", Bytes({0x81})},
      {"delta time of five bytes", Bytes({0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 1})},
      {"meta length past the end", At(0, {0xFF, 0x06, 0x10, 'a', 'b'})},
      {"meta length of five bytes", At(0, {0xFF, 0x06, 0x8F, 0x8F, 0x8F, 0x8F, 0x0F})},
      {"meta without its length", At(0, {0xFF, 0x06})},
      {"SysEx length past the end", At(0, {0xF0, 0x7F, 1, 2, 3})},
      {"end of track before more events", kEnd + MetaText(0, 0x06, "late")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ImportTrack(MetaText(0, 0x06, "ok") + c.body), kFileOk);
    const auto markers = EventsOf<MarkerEvent>(EventKind::Marker);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_STREQ(markers[0]->text, L"ok");
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(EventsOf<SysExEvent>(EventKind::SysEx).empty());
  }
}

TEST_F(MidiImportTest, ShortChunksFailButKeepWhatWasRead) {
  const std::string first = Chunk("MTrk", MetaText(0, 0x06, "first") + kEnd);
  // Promises three track chunks, so each case fails for lack of chunks or of bytes, after the
  // first chunk has been read completely.
  const std::string header = Chunk("MThd", BigEndian(1, 2) + BigEndian(3, 2) + BigEndian(kQuarter, 2));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"fewer chunks than counted", header + first},
      {"chunk longer than the file", header + first + "MTrk" + BigEndian(0x7FFFFFFF, 4) + kEnd},
      {"chunk header cut short", header + first + "MTr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Import(c.bytes), kFileFailed);
    // Unlike a refused header, a failure at this stage leaves an arrangement in the project, with
    // the marker from the first chunk.
    ASSERT_NE(arrangement, nullptr);
    EXPECT_EQ(EventsOf<MarkerEvent>(EventKind::Marker).size(), 1u);
  }
  // Chunks of other kinds are skipped and not counted.
  ASSERT_EQ(Import(Chunk("MThd", BigEndian(1, 2) + BigEndian(1, 2) + BigEndian(kQuarter, 2)) +
                   Chunk("XFIH", "junk") + first),
            kFileOk);
  EXPECT_EQ(EventsOf<MarkerEvent>(EventKind::Marker).size(), 1u);
}

// Master tracks depend on the instrument returning audio. The output device gets the top track, a
// group track lies below it and the channel track moves down to level 2.
TEST_F(MidiImportTest, AudioReturningDevicesGetMasterTracks) {
  DeviceMap* synth = Instrument(0);
  synth->EnableAudio(token);
  synth->SetAudioInputChannels(token, 0x2000003, 0);
  auto* output = Make<DeviceMap>(*project);
  output->EnableAudio(token);
  output->SetAudioOutputChannels(token, 0x2000003, 0);
  ASSERT_TRUE(output->IsAudioOutputMap());
  const std::string notes = At(0, {0x90, 60, 1}) + At(1, {0x80, 60, 0}) + kEnd;
  ASSERT_EQ(ImportTrack(notes, false), kFileOk);
  EXPECT_EQ(TrackNames(), (std::vector<std::wstring>{L"Master Output", L"Master", L"MIDI channel 1"}));
  std::vector<int> levels;
  for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t))
    levels.push_back(t->GetLevel());
  EXPECT_EQ(levels, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(FindTrack(L"Master Output")->GetDeviceMap(), output);
  EXPECT_TRUE(FindTrack(L"Master")->IsGroupTrack());
  EXPECT_EQ(arrangement->GetFocusTrack(), FindTrack(L"Master"));
  EXPECT_EQ(FindTrack(L"MIDI channel 1")->GetDeviceMap(), synth);

  // The output mapping is still in the project, but without audio input channels on the instrument
  // no master tracks are made and the channel track stands alone.
  synth->SetAudioInputChannels(token, 0, 0);
  ASSERT_EQ(ImportTrack(notes, false), kFileOk);
  EXPECT_EQ(TrackNames(), (std::vector<std::wstring>{L"MIDI channel 1"}));
}

TEST_F(MidiImportTest, NoteSequenceEventsAreCutAtEmptyBars) {
  const int bar = 4 * kQuarter;
  // The second note starts at 10 + 3 * 65536 = 196618, in the fourth bar. Bars two and three are
  // empty, so the sequence is played by two events of one bar each, at 0 and 196608, both aligned
  // to bar lines and not to the notes.
  ASSERT_EQ(ImportTrack(At(0, {0x90, 60, 1}) + At(10, {0x80, 60, 0}) + At(3 * bar, {0x90, 62, 1}) +
                        At(10, {0x80, 62, 0}) + kEnd),
            kFileOk);
  std::vector<std::pair<std::int64_t, std::int64_t>> parts;
  for (SourceEvent* e : EventsOf<SourceEvent>(EventKind::Seq)) parts.emplace_back(e->position, e->length);
  EXPECT_EQ(parts, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, bar}, {3 * bar, bar}}));
  // Cutting must not leave any of the resulting events selected.
  EXPECT_EQ(arrangement->GetSelectedEventCount(), 0);
}

}  // namespace
}  // namespace tarvik_test
