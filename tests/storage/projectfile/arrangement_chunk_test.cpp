#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/projectfile/arrangement_chunk_reader.h"
#include "storage/projectfile/arrangement_chunk_writer.h"
#include "storage/projectfile/track_flag_words.h"
#include "storage/projectfile/track_note_map.h"
#include "tests/storage/projectfile/chunk_fixture.h"

namespace tarvik_test {
namespace {


std::shared_ptr<const PluginStateBlob> StateOf(std::vector<std::uint8_t> bytes) {
  return std::make_shared<PluginStateBlob>(PluginStateBlob{std::move(bytes)});
}

// Hand-made records of a file of a given version.
struct OldRecord {
  explicit OldRecord(unsigned v) : version(v) {}
  unsigned version;
  ChunkBytes bytes;

  // The arrangement's fields up to the track count.
  OldRecord& Header(std::uint32_t index, std::uint32_t focus, std::uint64_t tracks) {
    bytes.Varint(index).Byte(1).Varint(44100).Varint(0).Varint(0).Varint(0).Varint(0).Signed(-300);
    if (version >= 18) bytes.Varint(3).Varint(500);
    if (version >= 8) bytes.Varint(0).Varint(0);
    if (version >= 10 && version < 22) bytes.Varint(1).Varint(2).Varint(0).Varint(0).Varint(0);
    if (version >= 22) bytes.Raw(FloatLe(100)).Raw(FloatLe(50)).Varint(0);
    if (version >= 23) bytes.Varint(0);
    if (version >= 11) bytes.Varint(focus);
    bytes.Varint(tracks);
    return *this;
  }
  // One track record with the given words and references, no state or map.
  OldRecord& Track(std::uint32_t a, std::uint32_t deviceMap = 0, std::int8_t pan = 0, std::uint32_t b = 0) {
    if (version >= 11) bytes.U32Be(a);
    else bytes.U16Be(static_cast<std::uint16_t>(a));
    if (version >= 25) bytes.U32Be(b);
    bytes.Byte(0).Varint(0x808080);
    if (version < 22) bytes.Varint(100);
    else bytes.Raw(FloatLe(80));
    if (version >= 23) bytes.Varint(0);
    if (version >= 9) bytes.Byte(0);
    if (version >= 10) bytes.Byte(0).Byte(0);
    bytes.Signed(0);
    if (version >= 4) bytes.Signed(0);
    bytes.Byte(static_cast<std::uint8_t>(pan)).Varint(0).Varint(deviceMap).Varint(0).Varint(0).Signed(1).Signed(2);
    if (version >= 8) bytes.Signed(3).Signed(4);
    return *this;
  }
  // A stored plug-in state, after a track whose word A has bit 18.
  OldRecord& State(const std::string& blob) {
    bytes.Varint(blob.size()).Raw(blob);
    return *this;
  }
  OldRecord& Names(const char* name) {
    bytes.Text(name);
    if (version >= 13) bytes.Text("");
    return *this;
  }
};

class ArrangementChunkTest : public ChunkTest {
 protected:
  std::string Write(const TestTree& t) {
    return Written([&](ChunkWriter& out) { WriteArrangementChunk(out, t.objects, *t.project); });
  }
  FileStatus Read(const std::string& bytes, TestTree& into, unsigned version = kCurrent) {
    ChunkReader in = ReaderOf(bytes);
    return ReadArrangementChunk(in, token, version, into.objects);
  }
  const Track* TrackAt(const TestTree& t, int at) {
    const Track* track = t.arrangement->FirstListedTrack();
    while (at-- > 0 && track != nullptr) track = t.arrangement->TrackAfter(track);
    return track;
  }

  TestTree empty{token, 0};
};

// Settings, snapshots, tags, focus, references, mixer values, plug-in
// states, note maps: read into an empty arrangement and written
// again, byte for byte.
TEST_F(ArrangementChunkTest, FullArrangementReadsAndWritesBackToTheSameBytes) {
  Arrangement& a = *tree.arrangement;
  a.SetLoopEnabled(token, true);
  a.SetLoopRange(token, 100, 900);
  a.SetPunchEnd(token, 700);
  a.SetMonoPanLaw(token, -450);
  a.SetRmsMeterWindow(token, 300);
  a.SetAutoMidiInputMap(token, tree.inputMap);
  a.SetDefaultTrackHeight(token, 77.5f);
  while (a.Snapshots().count < 3) a.InsertSnapshot(a.Snapshots().count);
  a.SetSnapshot(1, ZoomSnapshot{200, 1, 2, 3, 4});
  a.SetTagCount(token, 2);
  a.SetTagDefinition(token, 0, TagDefinition{L"Drums", true, false, true});
  a.SetTagDefinition(token, 1, TagDefinition{L"Vox \u00e9", false, true, false});
  a.SetFocusTrack(token, tree.tracks[2]);

  Track& t0 = *tree.tracks[0];
  t0.SetColor(token, true, 0x123456);
  t0.SetTags(token, 3);
  t0.SetTranspose(token, true, -5);
  t0.SetRandomTiming(token, true, 20);
  t0.SetFaderControls(token, true, true, -600, -1200, -30);
  t0.SetInputMap(token, tree.inputMap);
  t0.SetDeviceMap(token, tree.deviceMap);
  t0.SetPreset(token, tree.preset);
  t0.SetParameter(token, tree.parameter);
  t0.SetEditorPlacement(10, 20, 300, 200, 0);
  t0.SetNote(token, L"a note");
  Track& t1 = *tree.tracks[1];
  t1.SetDrumMapMode(token, true);
  t1.SetEnabledNotes(token, NoteSet::Of({36, 38, 42, 127}));
  t1.SetSoloNotes(token, NoteSet::Of({38}));
  t1.SetMutedNotes(token, NoteSet::Of({42}));
  t1.SetNoteMapEntry(token, 36, 35, L"Kick");
  t1.SetNoteMapEntry(token, 38, -1, L"Snare");
  t1.SetNoteMapEntry(token, 42, 44, L"");
  Track& t2 = *tree.tracks[2];
  t2.SetName(token, L"Lead");
  t2.SetMute(token, true);
  t2.SetSolo(token, true);
  t2.SetPluginState(token, StateOf({1, 2, 3, 0, 255}));

  const std::string first = Write(tree);
  ASSERT_EQ(Read(first, empty), kFileOk);
  EXPECT_EQ(Write(empty), first);

  Arrangement& b = *empty.arrangement;
  ASSERT_EQ(b.GetTrackCount(), 3);
  EXPECT_EQ(b.GetFocusTrack(), TrackAt(empty, 2));
  EXPECT_EQ(b.Snapshots().count, 3);
  EXPECT_EQ(b.GetTagDefinition(1).name, L"Vox \u00e9");
  EXPECT_TRUE(b.GetTagDefinition(0).exclusiveGroup);
  ASSERT_NE(TrackAt(empty, 2)->GetPluginState(), nullptr);
  EXPECT_EQ(TrackAt(empty, 2)->GetPluginState()->bytes, (std::vector<std::uint8_t>{1, 2, 3, 0, 255}));
  EXPECT_EQ(TrackAt(empty, 0)->GetDeviceMap(), empty.deviceMap);
  EXPECT_EQ(TrackAt(empty, 1)->GetNoteMap()->Entry(36)->name, L"Kick");
}

// An empty state is stored as its length 0 and reads as no state.
TEST_F(ArrangementChunkTest, EmptyPluginStateIsOneZeroByteAndReadsAsNone) {
  const std::string without = Write(tree);
  tree.tracks[1]->SetPluginState(token, StateOf({}));
  const std::string with = Write(tree);
  EXPECT_EQ(with.size(), without.size() + 1);
  ASSERT_EQ(Read(with, empty), kFileOk);
  EXPECT_EQ(TrackAt(empty, 1)->GetPluginState(), nullptr);
  EXPECT_EQ(Write(empty), without);
}

// Without any plug-in host the stored states of a file are kept as they
// are, whether or not their content would parse, and the next save writes
// them back byte for byte.
TEST_F(ArrangementChunkTest, StoredPluginStatesAreWrittenBackUnchanged) {
  using track_word_a::kPluginState;
  const std::string program("\0\0\0\0" "abcd" "\1\0\0\0" "\3\0\0\0" "\0\0\0\0" "\0\0\0\x3F" "\0\0\x80\x3F", 28);
  const std::string unknownKind("\x0F\0\0\0" "\xFF\xFF", 6);
  OldRecord r(kCurrent);
  r.Header(empty.IndexOf(empty.arrangement), 0, 3);
  r.Track(kPluginState).State(program).Names("program");
  r.Track(kPluginState | track_word_a::kSolo).State(unknownKind).Names("unknown kind");
  r.Track(0).Names("none");
  ASSERT_EQ(Read(r.bytes.Str(), empty), kFileOk);
  ASSERT_NE(TrackAt(empty, 0)->GetPluginState(), nullptr);
  EXPECT_EQ(TrackAt(empty, 0)->GetPluginState()->bytes.size(), program.size());
  EXPECT_EQ(TrackAt(empty, 2)->GetPluginState(), nullptr);
  EXPECT_EQ(Write(empty), r.bytes.Str());
}

// Each bit of word A that a track keeps comes back from a current file as
// it was stored.
TEST_F(ArrangementChunkTest, EveryBitOfFlagWordASurvives) {
  for (int bit = 0; bit < 32; ++bit) {
    const std::uint32_t a = 1u << bit;
    if (a == track_word_a::kOldAudioTrack || bit == 22 || a == track_word_a::kPluginState) continue;
    SCOPED_TRACE(bit);
    TestTree t(token, 0);
    OldRecord r(kCurrent);
    r.Header(t.IndexOf(t.arrangement), 0, 1).Track(a).Names("T");
    ASSERT_EQ(Read(r.bytes.Str(), t), kFileOk);
    ASSERT_EQ(t.arrangement->GetTrackCount(), 1);
    EXPECT_EQ(ComposeTrackWordA(*t.arrangement->FirstListedTrack()), a);
  }
}

// Files before versions 11, 16, 18, 19 and 25 have their words converted
// or lack fields.
TEST_F(ArrangementChunkTest, OlderVersionsAreConverted) {
  using namespace track_word_a;
  {  // version 10: two-byte words, no focus position: the first track is focused
    TestTree t(token, 0);
    OldRecord r(10);
    r.Header(t.IndexOf(t.arrangement), 0, 2).Track(kMute).Names("one").Track(kSolo).Names("two");
    ASSERT_EQ(Read(r.bytes.Str(), t, 10), kFileOk);
    ASSERT_EQ(t.arrangement->GetTrackCount(), 2);
    EXPECT_EQ(t.arrangement->GetFocusTrack(), TrackAt(t, 0));
    EXPECT_TRUE(TrackAt(t, 0)->Properties().mute);
    EXPECT_EQ(TrackAt(t, 1)->GetName(), L"two");
  }
  {  // version 15: a device map with audio gives fader controls and, below 18, the peak meter
    TestTree t(token, 0);
    t.deviceMap->EnableAudio(token);
    t.deviceMap->SetAudioOutputChannels(token, 0x2000003, 0);
    OldRecord r(15);
    r.Header(t.IndexOf(t.arrangement), 0, 1).Track(0, t.IndexOf(t.deviceMap)).Names("audio");
    ASSERT_EQ(Read(r.bytes.Str(), t, 15), kFileOk);
    const TrackProperties& p = TrackAt(t, 0)->Properties();
    EXPECT_TRUE(p.gainEnabled && p.panEnabled && p.peakMeter);
  }
  {  // version 18: bounce playback with record arm becomes realtime bounce with bounce record
    TestTree t(token, 0);
    OldRecord r(18);
    r.Header(t.IndexOf(t.arrangement), 0, 1).Track(kBouncePlayback | kRecordArm).Names("b");
    ASSERT_EQ(Read(r.bytes.Str(), t, 18), kFileOk);
    const TrackProperties& p = TrackAt(t, 0)->Properties();
    EXPECT_TRUE(p.realtimeBounce && p.bounceRecord);
    EXPECT_FALSE(p.bouncePlayback || p.recordArm);
  }
  {  // version 24: no word B
    TestTree t(token, 0);
    OldRecord r(24);
    r.Header(t.IndexOf(t.arrangement), 0, 1).Track(0).Names("n");
    ASSERT_EQ(Read(r.bytes.Str(), t, 24), kFileOk);
    EXPECT_FALSE(TrackAt(t, 0)->Properties().drumMapMode);
    EXPECT_EQ(TrackAt(t, 0)->GetNoteMap(), nullptr);
  }
}

TEST_F(ArrangementChunkTest, OldTrackWordConversionTable) {
  using namespace track_word_a;
  struct Case {
    unsigned version;
    std::uint32_t in;
    OldTrackAudio audio;
    std::uint32_t out;
  } cases[] = {
      {15, kOldAudioTrack, {}, kOldAudioTrack | kGainEnabled | kPanEnabled | kPeakMeter},
      {15, 0, {false, true}, kGainEnabled | kPanEnabled | kPeakMeter},
      {15, 0, {}, 0},
      {16, kOldAudioTrack, {true, true}, kOldAudioTrack},
      {17, kPanEnabled, {}, kPanEnabled | kPeakMeter},
      {18, kPanEnabled, {}, kPanEnabled},
      {18, kBounceRecord | kBouncePlayback, {}, kBouncePlayback},
      {18, kBouncePlayback | kRecordArm | kMute, {}, kBounceRecord | kRealtimeBounce | kMute},
      {19, kBouncePlayback | kRecordArm | kBounceRecord, {}, kBouncePlayback | kRecordArm | kBounceRecord},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConvertOldTrackWordA(c.in, c.version, c.audio), c.out) << c.version << " " << c.in;
}

// Counts from the file beyond the model's limits are read over; counts
// beyond the data fail before anything is made.
TEST_F(ArrangementChunkTest, CountsAndNotesOutsideTheLimitsAreReadOver) {
  TestTree t(token, 0);
  ChunkBytes b;
  b.Varint(t.IndexOf(t.arrangement)).Byte(1).Varint(44100).Varint(0).Varint(0).Varint(0).Varint(0).Signed(0).Varint(3).Varint(500)
      .Varint(0).Varint(0).Raw(FloatLe(100)).Raw(FloatLe(50)).Varint(12);
  for (int i = 0; i < 12; ++i) b.Byte(static_cast<std::uint8_t>(i)).Varint(i).Varint(0).Varint(0).Varint(0);
  b.Varint(1).U16Be(0).Text("tag").Varint(0).Varint(1);
  OldRecord track(kCurrent);
  track.Track(0, 0, -128, track_word_b::kNoteMapEntries);
  b.Raw(track.bytes.Str());
  // two entries: note 200 (no such note) with a name; note 5 with an extra
  // byte, the value 42 and a name
  b.Byte(2).Byte(200).Byte(note_entry_flags::kName).Text("none");
  b.Byte(5).Byte(0x07).Byte(9).Raw(Octets({42, 0, 0})).Text("five");
  b.Text("T").Text("");
  ASSERT_EQ(Read(b.Str(), t), kFileOk);
  EXPECT_EQ(t.arrangement->Snapshots().count, 10);
  EXPECT_EQ(t.arrangement->Snapshots().entries[9].first, 9);
  EXPECT_EQ(t.arrangement->GetTagDefinition(0).name, L"tag");
  ASSERT_EQ(t.arrangement->GetTrackCount(), 1);
  const Track& read = *TrackAt(t, 0);
  EXPECT_EQ(read.GetPan(), -100);
  ASSERT_NE(read.GetNoteMap(), nullptr);
  EXPECT_EQ(read.GetNoteMap()->EntryCount(), 1);
  EXPECT_EQ(read.GetNoteMap()->Entry(5)->name, L"five");
  EXPECT_EQ(read.GetNoteMap()->Entry(5)->mapping, 42);
  EXPECT_EQ(read.GetName(), L"T");

  for (auto huge : {0xFFFFFFFFull, 1ull << 40}) {
    SCOPED_TRACE(huge);
    TestTree u(token, 0);
    OldRecord r(kCurrent);
    r.Header(u.IndexOf(u.arrangement), 0, huge);
    EXPECT_EQ(Read(r.bytes.Str(), u), kFileCorrupt);
    OldRecord s(kCurrent);
    s.Header(u.IndexOf(u.arrangement), 0, 1).Track(track_word_a::kPluginState);
    s.bytes.Varint(huge).Raw(Octets({1, 2, 3}));
    EXPECT_EQ(Read(s.bytes.Str(), u), kFileCorrupt);
  }
}

TEST_F(ArrangementChunkTest, RecordsNamingNoArrangementAreRefused) {
  EXPECT_EQ(Read(ChunkBytes().Varint(empty.IndexOf(empty.sequence)).Str(), empty), kFileCorrupt);
  EXPECT_EQ(Read(ChunkBytes().Varint(999).Str(), empty), kFileCorrupt);
}

}  // namespace
}  // namespace tarvik_test
