// Files dropped on the Tracks pane, made by independent tools (sox, mido)
// where they run, and crafted bytes for the SysEx rules.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/text/utf8.h"
#include "model/sounds/sound.h"
#include "tests/regions/tracks/tracks_drop_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/sound_samples.h"

using namespace tracks_test;
using tarvik_test::WriteFileBytes;

namespace {

#ifndef _WIN32
// ASSERT_EQ needs a void function, and a failing command ends only this helper; the calling test
// goes on to its own checks.
void RunTool(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Single quotes keep spaces and most shell characters literal, so the path itself must not contain
// one.
std::string Quoted(const std::wstring& path) { return "'" + ToUtf8(path) + "'"; }

// The first word of a command's output.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  // For sha256sum this keeps the hash and drops the file name, so files at different paths can be
  // compared. Without a separator the whole output is returned, and a command that could not be
  // started gives an empty string.
  return out.substr(0, out.find_first_of(" \n"));
}
#endif

// Gives each test three sibling tracks in a view 400 high. At 40 each they leave free space under
// the rows for drops that land on no track.
class DropFileTest : public TracksDropTest {
 protected:
  void SetUp() override {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      AddTracks(token, {1, 1, 1});
    }
    Show(400);
  }
  // The middle of track i's lane.
  Point OnTrack(std::size_t i) {
    const TracksRegion::Row& row = *Pane().Rows().at(i);
    // One pixel past the first column is just inside the lane, clear of the header.
    return {view.FirstColumn() + 1, row.rect.y + row.rect.height / 2};
  }
  int Drop(const std::vector<std::pair<std::wstring, std::int32_t>>& files, Point at, std::uint32_t flags = 0,
           int allowed = kDragCopy | kDragLink) {
    return DropFiles(files, at.x, at.y, flags, allowed);
  }
};

// Link is the default effect. Holding Ctrl asks for a copy, and a source that allows only copying
// gets a copy without the key. The upper-case ending shows that the case of the extension does not
// matter.
TEST_F(DropFileTest, TheEffectIsLinkUnlessCtrlIsHeldOrLinkIsNotAllowed) {
  const std::wstring path = folder.Path(L"bank.SYX");
  WriteFileBytes(path, std::string("\xF0\x01\xF7", 3));
  struct Case {
    std::uint32_t flags;
    int allowed;
    int effect;
  } cases[] = {
      {0, kDragCopy | kDragLink, kDragLink},
      {kEventCtrl, kDragCopy | kDragLink, kDragCopy},
      {0, kDragCopy, kDragCopy},
  };
  for (const Case& c : cases) {
    drag.Clear();
    drag.AddFile(path, kDraggedOther);
    WidgetEvent event{kEventLeftButton, c.flags, OnTrack(0).x, OnTrack(0).y};
    EXPECT_EQ(Pane().OnDragOver(event, false, c.allowed), c.effect) << c.flags << " " << c.allowed;
  }
  // Files of no kind the pane takes, and points outside the pane.
  drag.Clear();
  drag.AddFile(folder.Path(L"notes.txt"), kDraggedOther);
  drag.AddFile(L".syx", kDraggedOther);  // too short to have the ending
  WidgetEvent event{kEventLeftButton, 0, OnTrack(0).x, OnTrack(0).y};
  EXPECT_EQ(Pane().OnDragOver(event, false, kDragLink), kDragRefuse);
  // Adds a file the pane does take, so that the point above the pane is tried with something it
  // could accept.
  drag.AddFile(path, kDraggedOther);
  event.y = -1;
  EXPECT_EQ(Pane().OnDragOver(event, false, kDragLink), kDragRefuse);
}

// Of the four messages in the file only the two that end in F7 become events. The byte strings are
// built with explicit lengths because a zero byte would otherwise end the literal.
TEST_F(DropFileTest, SysExFilesGiveOneEventPerMessageSpacedByTheirBytes) {
  // Two 10-byte messages, a message cut by a status byte, one left open.
  std::string bytes("\xF0\x41\x10\x42\x12\x40\x00\x7F\x00\xF7", 10);
  bytes += std::string("\xF0\x01\x90", 3);
  bytes += std::string("\xF0\x43\x10\x4C\x00\x00\x7E\x00\x01\xF7", 10);
  bytes += std::string("\xF0\x01\x02", 3);
  const std::wstring path = folder.Path(L"Patch.syx");
  WriteFileBytes(path, bytes);
  ASSERT_EQ(Drop({{path, kDraggedOther}}, OnTrack(1)), kDragLink);

  const std::vector<Event*> events = EventsOfKind(EventKind::SysEx);
  ASSERT_EQ(events.size(), 2u);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const std::int64_t first = arrangement->ToMicroseconds(token, events[0]->position);
  const std::int64_t second = arrangement->ToMicroseconds(token, events[1]->position);
  // Positions are in arrangement time, so the gap is converted first; anything from 5400 to 7400
  // microseconds passes.
  EXPECT_NEAR(double(second - first), 6400.0, 1000.0);
  for (const Event* e : events) {
    const auto* sysex = static_cast<const SysExEvent*>(e);
    EXPECT_EQ(sysex->track, tracks[1]);
    // The size counts the opening F0 and the closing F7, which both stay in the data.
    EXPECT_EQ(sysex->size, 10u);
    EXPECT_EQ(sysex->data[0], 0xF0);
    EXPECT_EQ(sysex->data[9], 0xF7);
  }
  EXPECT_EQ(NewestStep(), L"Drop 'Patch.syx'");
}

TEST_F(DropFileTest, SysExFilesOfSixteenMebibytesOrWithoutMessagesMakeNothing) {
  const std::wstring big = folder.Path(L"big.syx");
  // Exactly 16777216 bytes, with a complete F0 F7 message at the start, so it is the size and not
  // the content that rules the file out.
  std::string bytes(16u << 20, '\x01');
  bytes[0] = '\xF0';
  bytes[1] = '\xF7';
  WriteFileBytes(big, bytes);
  const std::wstring open = folder.Path(L"open.syx");
  WriteFileBytes(open, std::string("\xF0\x01\x02", 3));
  const int steps = arrangement->History().Count();
  Drop({{big, kDraggedOther}, {open, kDraggedOther}}, BelowRows());
  EXPECT_TRUE(EventsOfKind(EventKind::SysEx).empty());
  // A drop below the rows adds no track when nothing comes of its files.
  EXPECT_EQ(arrangement->GetTrackCount(), 3);
  // The step name counts the files that gave something, not the two that were dropped.
  EXPECT_EQ(NewestStep(), L"Drop 0 files");
  EXPECT_LE(arrangement->History().Count(), steps + 1);
}

TEST_F(DropFileTest, AFileThatIsNoSoundLeavesNoSound) {
  const std::wstring path = folder.Path(L"broken.wav");
  // The RIFF and WAVE tags are in place but no format or data chunk follows, so the file resembles
  // a sound only at its head.
  WriteFileBytes(path, "RIFF0000WAVEjunk");
  Drop({{path, kDraggedSoundFile}}, BelowRows());
  EXPECT_EQ(CountOf(ObjectType::Sound), 0);
  EXPECT_TRUE(EventsOfKind(EventKind::Sound).empty());
}

#ifndef _WIN32
// Covers 8 to 32 bits, integer and floating point, one to six channels, and endings in mixed case.
// The cases share one arrangement, so tracks and events pile up from one to the next.
TEST_F(DropFileTest, SoundFilesFromSoxBecomeSoundEventsOnNewTracks) {
  struct Case {
    const wchar_t* file;
    const char* format;
    const wchar_t* name;
  } cases[] = {
      {L"Kick.wav", "-b 8 -e unsigned-integer -c 1", L"Kick"},
      {L"Snare.WAV", "-b 16 -c 2", L"Snare"},
      {L"Pad.aiff", "-b 24 -c 2", L"Pad"},
      {L"Hat.AIF", "-b 32 -c 1", L"Hat"},
      {L"Room.wav", "-b 32 -e floating-point -c 6", L"Room"},
  };
  int tracksBefore = arrangement->GetTrackCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.file));
    const std::wstring path = folder.Path(c.file);
    // A quarter of a second at 44100 Hz gives 11025 samples; -D turns dithering off and -n stands
    // for an empty input.
    RunTool(std::string("sox -D -n -r 44100 ") + c.format + " " + Quoted(path) + " synth 0.25 sine 440 vol 0.5");
    const int steps = arrangement->History().Count();
    ASSERT_EQ(Drop({{path, kDraggedSoundFile}}, BelowRows()), kDragLink);
    // The new track, the sound and its event together make a single undo step.
    EXPECT_EQ(arrangement->History().Count(), steps + 1);
    EXPECT_EQ(NewestStep(), std::wstring(L"Drop '") + c.name + L"'");
    // The counter moves up with each case, so every drop has to add exactly one track: from 3
    // before the first to 8 after the fifth.
    EXPECT_EQ(arrangement->GetTrackCount(), ++tracksBefore);

    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const std::vector<Event*> events = EventsOfKind(EventKind::Sound);
    ASSERT_FALSE(events.empty());
    // The newest event is expected last in the list, after those of the earlier cases.
    const auto* event = static_cast<const SoundEvent*>(events.back());
    auto* sound = static_cast<Sound*>(event->Source());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetName(), c.name);
    EXPECT_EQ(sound->GetFilePath(), path);  // linked
    EXPECT_EQ(std::to_string(sound->GetLength()), tarvik_test::SoxiAnswer(path, "-s"));
    EXPECT_EQ(std::to_string(sound->GetChannelCount()), tarvik_test::SoxiAnswer(path, "-c"));
    EXPECT_EQ(event->sampleLength, sound->GetLength());
    EXPECT_GT(event->length, 0);
    const auto* track = static_cast<const Track*>(event->track);
    EXPECT_EQ(track->GetName(), c.name);
    EXPECT_EQ(arrangement->GetFocusTrack(), track);
  }
}

TEST_F(DropFileTest, LinkedDropsReuseTheSoundOfThePathAndCopiesCopyTheFile) {
  const std::wstring path = folder.Path(L"Kick.wav");
  RunTool("sox -D -n -r 44100 -b 16 -c 1 " + Quoted(path) + " synth 0.1 sine 60");
  Drop({{path, kDraggedSoundFile}}, OnTrack(0));
  Drop({{path, kDraggedSoundFile}}, OnTrack(1));
  // Both drops link to the same path, so the second event shares the Sound made for the first.
  EXPECT_EQ(CountOf(ObjectType::Sound), 1);
  EXPECT_EQ(EventsOfKind(EventKind::Sound).size(), 2u);

  ASSERT_EQ(Drop({{path, kDraggedSoundFile}}, OnTrack(2), kEventCtrl), kDragCopy);
  EXPECT_EQ(CountOf(ObjectType::Sound), 2);
  const auto* copy = static_cast<const Sound*>(
      static_cast<const SoundEvent*>(EventsOfKind(EventKind::Sound).back())->Source());
  const std::wstring copied = copy->GetFilePath();
  EXPECT_NE(copied, path);
  // rfind limited to position 0 is a test for a prefix: the copied file must lie under the
  // project's folder.
  EXPECT_EQ(copied.rfind(project->GetFolderPath(), 0), 0u) << ToUtf8(copied);
  EXPECT_EQ(Output("sha256sum " + Quoted(copied)), Output("sha256sum " + Quoted(path)));
}

// The first file takes the track under the pointer and the next ones the tracks below it, all
// starting at the same position.
TEST_F(DropFileTest, SeveralFilesLandOnTheFollowingTracksAtOneTime) {
  std::vector<std::pair<std::wstring, std::int32_t>> files;
  for (const wchar_t* name : {L"a.wav", L"b.wav", L"c.wav"}) {
    files.emplace_back(folder.Path(name), kDraggedSoundFile);
    RunTool("sox -D -n -r 44100 -b 16 -c 1 " + Quoted(files.back().first) + " synth 0.1 sine 300");
  }
  const int steps = arrangement->History().Count();
  Drop(files, OnTrack(0));
  EXPECT_EQ(arrangement->History().Count(), steps + 1);
  EXPECT_EQ(NewestStep(), L"Drop 3 files");
  const std::vector<Event*> events = EventsOfKind(EventKind::Sound);
  ASSERT_EQ(events.size(), 3u);
  std::vector<const TrackEventList*> onTracks;
  for (const Event* e : events) {
    onTracks.push_back(static_cast<const SoundEvent*>(e)->track);
    EXPECT_EQ(e->position, events[0]->position);
  }
  EXPECT_EQ(onTracks, (std::vector<const TrackEventList*>{tracks[0], tracks[1], tracks[2]}));
  // One undo has to take back all three events, since the drop was stored as one step.
  arrangement->History().Undo();
  EXPECT_TRUE(EventsOfKind(EventKind::Sound).empty());
}

// At 480 ticks per beat the note lasts 3840 ticks, which is eight beats or two bars of four. The
// file's single track carries a name that must turn up in the sequence's name.
TEST_F(DropFileTest, MidiFilesFromMidoPlaceTheirFirstNoteSequence) {
  const std::wstring path = folder.Path(L"Groove.mid");
  RunTool("/usr/bin/python3 -c \"import mido\n"
      "f = mido.MidiFile(ticks_per_beat=480)\n"
      "t = mido.MidiTrack(); f.tracks.append(t)\n"
      "t.append(mido.MetaMessage('track_name', name='Bass line'))\n"
      "t.append(mido.Message('control_change', control=7, value=100))\n"
      "t.append(mido.Message('note_on', note=40, velocity=90, time=0))\n"
      "t.append(mido.Message('note_off', note=40, time=1920*2))\n"
      "f.save('" + ToUtf8(path) + "')\"");
  const int children = project->GetChildCount();
  ASSERT_EQ(Drop({{path, kDraggedMidiFile}}, BelowRows()), kDragLink);
  EXPECT_EQ(project->GetChildCount(), children);  // no folder left behind

  const std::vector<Event*> events = EventsOfKind(EventKind::Seq);
  ASSERT_EQ(events.size(), 1u);
  const auto* event = static_cast<const SourceEvent*>(events[0]);
  const auto* sequence = static_cast<const Sequence*>(event->Source());
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->GetParent(), arrangement.get());
  // The step and the new track take the sequence's name, whereas a SysEx drop uses the file name
  // with its ending.
  EXPECT_EQ(NewestStep(), L"Drop '" + sequence->GetName() + L"'");
  EXPECT_NE(sequence->GetName().find(L"Bass line"), std::wstring::npos) << ToUtf8(sequence->GetName());
  // Two bars of notes, the event's end snapped up to the grid.
  EXPECT_GE(event->length, 2 * kBar);
  // The upper limit leaves one bar for the snap of the event's end.
  EXPECT_LE(event->length, 3 * kBar);
  EXPECT_EQ(static_cast<const Track*>(event->track)->GetName(), sequence->GetName());
}

TEST_F(DropFileTest, SysExFilesFromMidoGiveTheMessagesMidoReads) {
  const std::wstring path = folder.Path(L"Bank.syx");
  RunTool("/usr/bin/python3 -c \"import mido\n"
      "mido.write_syx_file('" + ToUtf8(path) + "', [mido.Message('sysex', data=[1,2,3,4,5,6,7,8]),"
      " mido.Message('sysex', data=[9,10,11])])\"");
  Drop({{path, kDraggedOther}}, BelowRows());
  std::string ours;
  for (const Event* e : EventsOfKind(EventKind::SysEx)) {
    const auto* sysex = static_cast<const SysExEvent*>(e);
    // Mido's data leaves out F0 and F7, so the first and last bytes are skipped: a size of 10
    // prints bytes 1 to 8. Writing i + 1 < size also keeps the unsigned arithmetic from wrapping
    // at size 0.
    for (std::uint32_t i = 1; i + 1 < sysex->size; ++i) ours += std::to_string(sysex->data[i]) + " ";
    ours += "| ";
  }
  // Output stops at the first space, so the script sends underscores in their place and the loop
  // below turns them back. Both sides should read "1 2 3 4 5 6 7 8 | 9 10 11 | ".
  const std::string theirs = Output("/usr/bin/python3 -c \"import mido\nprint(''.join(' '.join(map(str, m.data)) + ' | ' "
                                    "for m in mido.read_syx_file('" + ToUtf8(path) + "')).replace(' ', '_'))\"");
  std::string spaced = theirs;
  for (char& ch : spaced)
    if (ch == '_') ch = ' ';
  EXPECT_EQ(ours, spaced);
  ASSERT_FALSE(EventsOfKind(EventKind::SysEx).empty());
  EXPECT_EQ(static_cast<const Track*>(static_cast<const SysExEvent*>(EventsOfKind(EventKind::SysEx)[0])->track)
                ->GetName(),
            L"Bank.syx");
}
#endif

}  // namespace
