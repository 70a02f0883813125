/*
 * Checks the bytes of exported MIDI files by writing a real file and reading it back with a
 * separate parser. The fixture builds device maps, sequences and arrangements, runs MidiFileExport
 * on them and passes the file to Parse, which turns each track chunk into events with absolute
 * ticks and complete messages. The tests compare whole event lists, so order, times and extra
 * events all count. Some tests call MakeParameterMessage and WriteTrackChunk directly; those write
 * a chunk without a file header, so the test puts one in front before parsing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "storage/midifiles/midi_file_export.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/curve_builders.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

using Bytes = std::vector<std::uint8_t>;
// Positions in a quarter note. The file has 384 ticks for the same span, so one file tick is about
// 42.67 positions and half a tick about 21.33.
constexpr std::int64_t kQuarter = 16384;

// One event of a track chunk as a reader sees it: absolute file ticks and
// the complete message (running status expanded; meta events as FF type data).
struct ChunkEvent {
  std::uint32_t time;
  Bytes message;
  bool operator==(const ChunkEvent&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ChunkEvent& e) {
  out << e.time << ":";
  // A uint8_t would print as a character, hence the int. std::dec is put back because hex stays
  // set on the stream and the next time is meant to be decimal.
  for (std::uint8_t b : e.message) out << " " << std::hex << int(b) << std::dec;
  return out;
}

struct ParsedFile {
  Bytes header;  // the 14 header bytes
  std::vector<std::vector<ChunkEvent>> tracks;
};

// A small independent reader of what the export writes.
ParsedFile Parse(const Bytes& file) {
  ParsedFile parsed;
  EXPECT_GE(file.size(), 14u);
  parsed.header.assign(file.begin(), file.begin() + 14);
  std::size_t p = 14;
  // Reads a variable-length number, seven bits a byte with the high bit set while more follow: 83
  // 00 is 3 << 7 = 384. at() throws at the end of the file instead of reading past it.
  auto number = [&] {
    std::uint32_t value = 0;
    std::uint8_t b;
    do {
      b = file.at(p++);
      value = value << 7 | (b & 0x7F);
    } while (b & 0x80);
    return value;
  };
  while (p + 8 <= file.size()) {
    EXPECT_EQ(std::string(file.begin() + p, file.begin() + p + 4), "MTrk");
    const std::size_t length = file[p + 4] << 24 | file[p + 5] << 16 | file[p + 6] << 8 | file[p + 7];
    p += 8;
    const std::size_t end = p + length;
    std::vector<ChunkEvent> events;
    std::uint32_t time = 0;
    std::uint8_t running = 0;
    while (p < end) {
      time += number();
      Bytes message;
      std::uint8_t status = file.at(p);
      // The length of a meta event is read but left out of the message, so expected events go
      // straight from the type byte to the data.
      if (status == 0xFF) {
        message = {0xFF, file.at(p + 1)};
        p += 2;
        const std::uint32_t count = number();
        message.insert(message.end(), file.begin() + p, file.begin() + p + count);
        p += count;
        // Meta and SysEx events end running status, so a data byte directly after one fails the
        // check further down.
        running = 0;
      } else if (status == 0xF0 || status == 0xF7) {
        ++p;
        message = {status};
        const std::uint32_t count = number();
        message.insert(message.end(), file.begin() + p, file.begin() + p + count);
        p += count;
        running = 0;
      } else {
        // A byte below 0x80 is already the first data byte of a message under running status, so p
        // stays on it.
        if (status & 0x80) {
          running = status;
          ++p;
        }
        EXPECT_NE(running, 0) << "data byte without status";
        // Program change (C0) and channel pressure (D0) carry one data byte, the other channel
        // messages two.
        const int data = (running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0 ? 1 : 2;
        message = {running};
        for (int i = 0; i < data; ++i) message.push_back(file.at(p++));
      }
      events.push_back({time, message});
    }
    EXPECT_EQ(p, end);
    parsed.tracks.push_back(events);
  }
  EXPECT_EQ(p, file.size());
  return parsed;
}

class MidiFileExportTest : public ArrangementTest {
 protected:
  MidiFileExportTest() { arrangement->SetName(token, L"Song"); }

  Bytes ReadBack() const {
    std::ifstream in(ToUtf8(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  ParsedFile ExportArrangement() {
    MidiFile file(path);
    EXPECT_EQ(file.Create(0), kFileOk);
    // The file object is still in scope when ReadBack runs, so the export must have written
    // everything out by the time it returns.
    EXPECT_EQ(MidiFileExport(file).ExportArrangement(token, *arrangement), kFileOk);
    return Parse(ReadBack());
  }
  ParsedFile ExportSequence(const Sequence& sequence, const Track* track, bool selectedOnly = false) {
    MidiFile file(path);
    EXPECT_EQ(file.Create(0), kFileOk);
    EXPECT_EQ(MidiFileExport(file).ExportSequence(token, sequence, track, selectedOnly), kFileOk);
    return Parse(ReadBack());
  }

  DeviceMap* MidiMap(std::uint8_t channel) {
    auto* map = MakeObject<DeviceMap>();
    map->EnableMidiOutput(token);
    map->SetMidiOutputChannel(token, channel);
    return map;
  }
  Sequence* Notes(std::initializer_list<std::tuple<std::int64_t, std::int64_t, int, int>> notes) {
    auto* sequence = new Sequence(token);
    sequence->AttachChild(token, *project, nullptr);
    EventEditScope scope(token, *sequence);
    scope.Begin();
    Event* hint = nullptr;
    for (auto [position, length, key, release] : notes) {
      auto* n = CreateEventOf<NoteEvent>();
      n->position = position;
      n->length = length;
      n->note = static_cast<std::uint8_t>(key);
      n->velocity = 100;
      n->releaseVelocity = static_cast<std::uint8_t>(release);
      scope.Insert(n, hint);
      hint = n;
    }
    scope.Commit();
    // Lies past the notes of the tests that leave it alone; the tests with other time bases or
    // far-out positions set their own end afterwards.
    sequence->SetEndPosition(token, 64 * kQuarter);
    return sequence;
  }
  // position and length lie in the arrangement, while offset is where in the source the playing
  // starts.
  void Play(Track& track, Sequence& source, std::int64_t position, std::int64_t length, std::int64_t offset = 0) {
    AddCurveEvent(token, *arrangement, track, {&source, position, length, offset});
  }

  TempFolder folder;
  std::wstring path = folder.Path(L"out.mid");
};

Bytes NameEvent(const std::string& name) {
  Bytes b{0xFF, 0x03};
  b.insert(b.end(), name.begin(), name.end());
  // The export writes the closing zero of the name as part of the text, inside the event's length.
  b.push_back(0);
  return b;
}
const Bytes kEndOfTrack{0xFF, 0x2F};

TEST_F(MidiFileExportTest, AnArrangementWithoutMidiTracksGivesTheTempoTrackOnly) {
  arrangement->SetNote(token, L"Notes");
  Add(0);  // no device map: adds nothing
  const ParsedFile file = ExportArrangement();
  // Format 1, one track, and 0x0180 = 384 ticks per quarter.
  EXPECT_EQ(file.header, (Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0x80}));
  ASSERT_EQ(file.tracks.size(), 1u);
  // The arrangement's note goes out as a meta event of type 2. In the time signature 4, 2 means
  // 4/4, the second figure being a power of two. 07 A1 20 is 500000 microseconds per quarter, or
  // 120 beats a minute.
  const std::vector<ChunkEvent> expected{
      {0, NameEvent("Song")},
      {0, {0xFF, 0x02, 'N', 'o', 't', 'e', 's', 0}},
      {0, {0xFF, 0x58, 4, 2, 24, 8}},
      {0, {0xFF, 0x51, 0x07, 0xA1, 0x20}},
      {0, kEndOfTrack},
  };
  EXPECT_EQ(file.tracks[0], expected);
}

TEST_F(MidiFileExportTest, TracksSharingAnInheritedDeviceMapShareOneChunk) {
  DeviceMap* synth = MidiMap(2);
  DeviceMap* drums = MidiMap(9);
  // The numbers are levels: the three tracks at level 1 lie under group. first and second take its
  // device map, own brings another, and loose has none, so its notes appear in no chunk.
  Track* loose = Add(0);
  Track* group = Add(0);
  Track* first = Add(1);
  Track* second = Add(1);
  Track* own = Add(1);
  group->SetDeviceMap(token, synth);
  own->SetDeviceMap(token, drums);
  group->SetName(token, L"Keys");
  own->SetName(token, L"Kit");
  arrangement->RebuildTrackStructure(token);
  Sequence* notes = Notes({{0, kQuarter, 60, 64}, {kQuarter, 4 * kQuarter, 62, 30}});
  Play(*loose, *notes, 0, 8 * kQuarter);
  Play(*first, *notes, 0, 8 * kQuarter);
  Play(*second, *notes, 8 * kQuarter, 2 * kQuarter, kQuarter);  // from the second note on, cut at its end
  // This playing is one quarter long, so the second note, which starts exactly where it ends, is
  // left out.
  Play(*own, *notes, 0, kQuarter);

  const ParsedFile file = ExportArrangement();
  EXPECT_EQ(file.header[11], 3);  // tempo track and two groups
  ASSERT_EQ(file.tracks.size(), 3u);
  // The second note runs from quarter 1 to 5, so it ends at 5 x 384 = 1920. The other playing
  // starts at quarter 8 (3072) and lasts two quarters, which cuts the four-quarter note at 10 x
  // 384 = 3840. At 384 the end of key 60 comes before the start of key 62.
  const std::vector<ChunkEvent> keys{
      {0, NameEvent(ToUtf8(group->GetDisplayName()))},
      {0, {0x92, 60, 100}},
      {384, {0x92, 60, 0}},  // release velocity 64: note on with velocity 0
      {384, {0x92, 62, 100}},
      {1920, {0x82, 62, 30}},
      {3072, {0x92, 62, 100}},
      {3840, {0x82, 62, 30}},  // cut at the Seq event's end
      {3840, kEndOfTrack},
  };
  EXPECT_EQ(file.tracks[1], keys);
  const std::vector<ChunkEvent> kit{
      {0, NameEvent(ToUtf8(own->GetDisplayName()))},
      {0, {0x99, 60, 100}},
      {384, {0x99, 60, 0}},
      {384, kEndOfTrack},
  };
  EXPECT_EQ(file.tracks[2], kit);
}

TEST_F(MidiFileExportTest, APresetSelectsBankAndProgramBeforeTheEvents) {
  Track* track = Add(0);
  track->SetDeviceMap(token, MidiMap(0));
  auto* preset = MakeObject<Preset>();
  preset->SetKind(token, preset_kind::kProgramBankBoth);
  // Three seven-bit fields in one number: 5 + 2 x 128 + 1 x 16384 = 16645, with the program lowest
  // and the bank's MSB highest.
  preset->SetProgramNumber(token, 5 | 2 << 7 | 1 << 14);  // program 5, LSB 2, MSB 1
  track->SetPreset(token, preset);
  arrangement->RebuildTrackStructure(token);
  const ParsedFile file = ExportArrangement();
  ASSERT_EQ(file.tracks.size(), 2u);
  // The program change has to come last, because a device applies a bank select only with the next
  // program change.
  const std::vector<ChunkEvent> expected{
      {0, NameEvent(ToUtf8(track->GetDisplayName()))},
      {0, {0xB0, 32, 2}},
      {0, {0xB0, 0, 1}},
      {0, {0xC0, 5}},  // at tick 1 of 16384 per quarter: file tick 0
      {0, kEndOfTrack},
  };
  EXPECT_EQ(file.tracks[1], expected);
}

TEST_F(MidiFileExportTest, RpnSelectsItsNumberOnceAndNrpnEveryTime) {
  auto* rpn = MakeObject<Parameter>();
  rpn->SetKind(token, parameter_kind::kRpn);
  rpn->SetRange(token, 0, 16383, 0, 0);
  rpn->SetNumberMsb(token, 0);
  rpn->SetNumberLsb(token, 2);
  auto* nrpn = MakeObject<Parameter>();
  nrpn->SetKind(token, parameter_kind::kNrpn);
  nrpn->SetRange(token, 0, 127, 0, 0);
  nrpn->SetNumberMsb(token, 1);
  nrpn->SetNumberLsb(token, 5);
  nrpn->StoreRpnFlags(false, true);  // data MSB only

  MidiFile out(path);
  ASSERT_EQ(out.Create(0), kFileOk);
  MidiFileExport exporter(out);
  exporter.MakeParameterMessage(rpn, rpn->FractionOf(300), 0);
  exporter.MakeParameterMessage(rpn, rpn->FractionOf(301), kQuarter);
  exporter.MakeParameterMessage(nrpn, nrpn->FractionOf(7), 2 * kQuarter);
  exporter.MakeParameterMessage(nrpn, nrpn->FractionOf(8), 3 * kQuarter);
  // 0x40000000 is half of the top value 0x80000000, and half of 127 comes out as 63.
  exporter.MakeParameterMessage(nullptr, 0x40000000, 4 * kQuarter);  // no parameter: controller 1
  // The channel is given only here, after the messages were made: 3 turns their status bytes into
  // B3.
  ASSERT_EQ(exporter.WriteTrackChunk(3), kFileOk);
  ASSERT_EQ(out.Close(), kFileOk);

  // WriteTrackChunk leaves out the file header that Parse expects, so one is put in front: format
  // 0, one track, 384 ticks per quarter.
  Bytes bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0x80};
  const Bytes chunk = ReadBack();
  bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  // 300 is 2 x 128 + 44, so the data goes out as 44 on controller 38 and 2 on controller 6. The
  // value 301 follows without controllers 100 and 101, since the RPN is still selected, while the
  // NRPN repeats 98 and 99 both times. With only the data MSB in use, its value goes out on
  // controller 6 alone.
  const std::vector<ChunkEvent> expected{
      {0, {0xB3, 100, 2}},    {0, {0xB3, 101, 0}},    {0, {0xB3, 38, 300 & 0x7F}}, {0, {0xB3, 6, 300 >> 7}},
      {384, {0xB3, 38, 301 & 0x7F}}, {384, {0xB3, 6, 301 >> 7}},
      {768, {0xB3, 98, 5}},   {768, {0xB3, 99, 1}},   {768, {0xB3, 6, 7}},
      {1152, {0xB3, 98, 5}},  {1152, {0xB3, 99, 1}},  {1152, {0xB3, 6, 8}},
      {1536, {0xB3, 1, 63}},  {1536, kEndOfTrack},
  };
  EXPECT_EQ(Parse(bytes).tracks.at(0), expected);
}

TEST_F(MidiFileExportTest, RpnAndNrpnOfOneNumberEachSelectTheirOwn) {
  Parameter* rpn = nullptr;
  Parameter* nrpn = nullptr;
  for (auto [made, kind] : {std::pair{&rpn, parameter_kind::kRpn}, std::pair{&nrpn, parameter_kind::kNrpn}}) {
    *made = MakeObject<Parameter>();
    (*made)->SetKind(token, kind);
    (*made)->SetRange(token, 0, 127, 0, 0);
    (*made)->SetNumberLsb(token, 2);  // the same number for both
    (*made)->StoreRpnFlags(false, true);
  }

  MidiFile out(path);
  ASSERT_EQ(out.Create(0), kFileOk);
  MidiFileExport exporter(out);
  exporter.MakeParameterMessage(rpn, rpn->FractionOf(1), 0);
  exporter.MakeParameterMessage(nrpn, nrpn->FractionOf(2), 0);
  exporter.MakeParameterMessage(rpn, rpn->FractionOf(3), 0);
  ASSERT_EQ(exporter.WriteTrackChunk(0), kFileOk);
  ASSERT_EQ(out.Close(), kFileOk);

  Bytes bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0x80};
  const Bytes chunk = ReadBack();
  bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  // The third message selects the RPN again because the NRPN in between moved the selection. An
  // exporter that remembered only the number 2, and not its kind, would leave the selection out
  // and send the value to the NRPN.
  const std::vector<ChunkEvent> expected{
      {0, {0xB0, 100, 2}}, {0, {0xB0, 101, 0}}, {0, {0xB0, 6, 1}},
      {0, {0xB0, 98, 2}},  {0, {0xB0, 99, 0}},  {0, {0xB0, 6, 2}},
      {0, {0xB0, 100, 2}}, {0, {0xB0, 101, 0}}, {0, {0xB0, 6, 3}},
      {0, kEndOfTrack},
  };
  EXPECT_EQ(Parse(bytes).tracks.at(0), expected);
}

TEST_F(MidiFileExportTest, ValuesAreHeldToTheirBitWidths) {
  auto* program = MakeObject<Parameter>();
  program->SetMidiMessage(token, parameter_kind::kProgramChange, 0);
  MidiFile out(path);
  ASSERT_EQ(out.Create(0), kFileOk);
  MidiFileExport exporter(out);
  // Fractions past the top (0x80000000) are the top.
  exporter.MakeParameterMessage(nullptr, 0xFFFFFFFFu, 0);
  // This is one and a half times the top value; unlimited it would give 190, which has the high
  // bit set and would read as a status byte.
  exporter.MakeParameterMessage(program, 0xC0000000u, 0);
  ASSERT_EQ(exporter.WriteTrackChunk(0), kFileOk);
  ASSERT_EQ(out.Close(), kFileOk);
  Bytes bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0x80};
  const Bytes chunk = ReadBack();
  bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  const std::vector<ChunkEvent> values{{0, {0xB0, 1, 127}}, {0, {0xC0, 127}}, {0, kEndOfTrack}};
  EXPECT_EQ(Parse(bytes).tracks.at(0), values);

  // Keys and velocities above 127 are 127; a note-on never has velocity 0.
  Sequence* notes = Notes({{0, kQuarter, 200, 150}});
  static_cast<NoteEvent*>(notes->FirstEvent())->velocity = 0;
  notes->SetName(token, L"N");
  // A note-on with velocity 0 means note off, so the velocity is raised to 1. Key 200 and release
  // velocity 150 are both lowered to 127, and as that is not 64 the note ends with a real
  // note-off, status 80.
  const std::vector<ChunkEvent> limited{
      {0, NameEvent("N")}, {0, {0x90, 127, 1}}, {384, {0x80, 127, 127}}, {384, kEndOfTrack}};
  EXPECT_EQ(ExportSequence(*notes, nullptr).tracks.at(0), limited);
}

TEST_F(MidiFileExportTest, TimesRoundToTheNearestFileTickAndANoteLastsOne) {
  struct Case {
    const char* name;
    std::int32_t sampleRate;  // 0: tick-based
    std::int64_t position, length;
    std::uint32_t on, off;
  };
  // Start and end are rounded separately, then a note with any length gets at least one tick.
  // Position 42 is 42 x 384 / 16384 = 0.98, so 1, and its end at 85 is 1.99, so 2. 16363 to 16405
  // rounds to 384 at both ends, so the end moves to 385. At 48000 Hz, 24 samples are exactly half
  // a millisecond and go up to 1. In the far-out case both deltas are held at 0x0FFFFFFF, which
  // adds up to 0x1FFFFFFE.
  const Case cases[] = {
      {"a position closer to the next tick", 0, 42, 43, 1, 2},
      {"half a tick and less rounds down", 0, 21, 64, 0, 2},
      {"a note of one position", 0, 0, 1, 0, 1},
      {"a note just before a tick, shorter than one", 0, kQuarter - 21, 42, 384, 385},
      {"a note of length 0 stays at its tick", 0, kQuarter, 0, 384, 384},
      {"a quarter", 0, kQuarter, kQuarter, 384, 768},
      {"samples at 44100 Hz", 44100, 44, 44100, 1, 1001},
      {"a sample at 48000 Hz", 48000, 24, 1, 1, 2},
      {"far out, each delta is held at its largest", 0, std::int64_t{1} << 60, 1, 0x0FFFFFFF, 0x1FFFFFFE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sequence* notes = Notes({{c.position, c.length, 60, 30}});
    notes->SetName(token, L"");  // no name event
    if (c.sampleRate != 0) {
      notes->SetTickBased(token, false);
      notes->SetSampleRate(token, c.sampleRate);
    }
    // Set anew for each case, because the far-out note lies way beyond the end that Notes gives.
    notes->SetEndPosition(token, c.position + c.length + 1);
    const std::vector<ChunkEvent> expected{
        {c.on, {0x90, 60, 100}}, {c.off, {0x80, 60, 30}}, {c.off, kEndOfTrack}};
    EXPECT_EQ(ExportSequence(*notes, nullptr).tracks.at(0), expected);
  }
}

TEST_F(MidiFileExportTest, SysExEventsOfEveryFormReadBackAsTheyAre) {
  Track* track = Add(0);
  track->SetDeviceMap(token, MidiMap(0));
  arrangement->RebuildTrackStructure(token);
  // Only a message that starts with F0 and has more bytes after it is written as an F0 event. The
  // others go out as F7 events with their bytes unchanged, so a message that itself begins with F7
  // shows F7 twice when read back.
  const std::vector<Bytes> messages{
      {0xF0, 0x7E, 0x7F, 0xF7},  // a whole message
      {0x41, 0x10, 0xF7},        // the rest of a divided one
      {0xF8},                    // real-time bytes
      {0xF0},                    // a lone start byte
      {0xF7, 0x41},
  };
  {
    // The block ends the edit scope before the export reads the arrangement.
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    for (std::size_t i = 0; i < messages.size(); ++i) {
      auto* sysex = CreateEventOf<SysExEvent>();
      sysex->position = static_cast<std::int64_t>(i) * kQuarter;
      sysex->SetData(messages[i].data(), static_cast<std::uint32_t>(messages[i].size()));
      sysex->SetTrack(track);
      scope.Insert(sysex, arrangement->LastEvent());
    }
    scope.Commit();
  }
  const std::vector<ChunkEvent> expected{
      {0, NameEvent(ToUtf8(track->GetDisplayName()))},
      {0, {0xF0, 0x7E, 0x7F, 0xF7}},
      {384, {0xF7, 0x41, 0x10, 0xF7}},
      {768, {0xF7, 0xF8}},
      {1152, {0xF7, 0xF0}},
      {1536, {0xF7, 0xF7, 0x41}},
      {1536, kEndOfTrack},
  };
  EXPECT_EQ(ExportArrangement().tracks.at(1), expected);
}

TEST_F(MidiFileExportTest, ASampleBasedSequenceWritesMillisecondTicks) {
  Sequence* notes = Notes({{48000, 24000, 64, 64}, {96000, 10, 65, 64}});
  notes->SetTickBased(token, false);
  notes->SetSampleRate(token, 48000);
  notes->SetName(token, L"Take");
  notes->SetEndPosition(token, 200000);
  // Only the second note is flagged. The export of selected events drops the first and leaves the
  // second at 2000 instead of moving it to the start.
  static_cast<NoteEvent*>(notes->LastEvent())->flags |= event_flags::kSelected;

  ParsedFile file = ExportSequence(*notes, nullptr);
  // The division is in time code form: E7 is -25 as a signed byte, for 25 frames a second, and 28
  // is 40 ticks a frame, which makes 1000 ticks a second.
  EXPECT_EQ(file.header, (Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0xE7, 0x28}));
  // At 48000 Hz a tick is 48 samples: the first note runs from 48000 / 48 = 1000 to 72000 / 48 =
  // 1500.
  const std::vector<ChunkEvent> all{
      {0, NameEvent("Take")}, {1000, {0x90, 64, 100}}, {1500, {0x90, 64, 0}},
      {2000, {0x90, 65, 100}}, {2001, {0x90, 65, 0}},  {2001, kEndOfTrack},  // ten samples last a tick
  };
  EXPECT_EQ(file.tracks.at(0), all);
  file = ExportSequence(*notes, nullptr, true);
  const std::vector<ChunkEvent> selected{
      {0, NameEvent("Take")}, {2000, {0x90, 65, 100}}, {2001, {0x90, 65, 0}}, {2001, kEndOfTrack}};
  EXPECT_EQ(file.tracks.at(0), selected);
}

TEST_F(MidiFileExportTest, ACurveWithoutMidiParameterBecomesController1OnItsOwnAndNothingInAnArrangement) {
  Sequence* curve = MakeCurveSequence(token, *project);
  AddPoints(token, *curve, {{0, 0}, {kQuarter, 0x80000000u}});
  curve->SetEndPosition(token, 4 * kQuarter);
  curve->SetName(token, L"Mod");
  // The second point is at the top value 0x80000000 and so becomes 127. With no track given, the
  // messages go to the first channel.
  const std::vector<ChunkEvent> alone{
      {0, NameEvent("Mod")}, {0, {0xB0, 1, 0}}, {384, {0xB0, 1, 127}}, {384, kEndOfTrack}};
  EXPECT_EQ(ExportSequence(*curve, nullptr).tracks.at(0), alone);

  Track* track = Add(0);
  track->SetDeviceMap(token, MidiMap(0));
  track->SetName(token, L"T");
  arrangement->RebuildTrackStructure(token);
  Play(*track, *curve, 0, 4 * kQuarter);
  // The curve adds no messages here, but its track still gets a chunk with the name and the end of
  // track.
  const std::vector<ChunkEvent> left{{0, NameEvent(ToUtf8(track->GetDisplayName()))}, {0, kEndOfTrack}};
  EXPECT_EQ(ExportArrangement().tracks.at(1), left);
}

TEST_F(MidiFileExportTest, AFileThatIsNotOpenFails) {
  // Create is not called, so the export has no open file to write to and must return a failure.
  MidiFile file(path);
  EXPECT_FALSE(Succeeded(MidiFileExport(file).ExportArrangement(token, *arrangement)));
}

}  // namespace
