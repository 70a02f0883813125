#!/usr/bin/env python3
"""Reads Standard MIDI Files written by an independent tool (mido) and
checks what they become; exports them again and reads the result with mido.

    probe_midi_import_test.py PROBE_COMMAND...

`probe midi import FILE [SCRIPT]` prints "status N" and the arrangement:
its name and note, "track" lines in display order, "tempo-list" and
"signature-list" lines, the arrangement's events, then each sequence below
it ("sequence" lines, with their events indented). `probe midi export IN
OUT [SCRIPT]` imports IN and exports the arrangement as OUT. Without a
script the channels play sixteen MIDI device maps "MIDI 01".."MIDI 16";
with one, the device maps the patch-name script makes.
"""

import os
import subprocess
import sys
import tempfile
import unittest

import mido

PROBE = sys.argv[1:]
QUARTER = 16384  # the program's ticks per quarter note


def message(kind, time, **fields):
    return mido.Message(kind, time=time, **fields)


def meta(kind, time, **fields):
    return mido.MetaMessage(kind, time=time, **fields)


def track_of(events):
    """A mido track from (absolute tick, message) pairs."""
    track, now = mido.MidiTrack(), 0
    for tick, m in events:
        track.append(m.copy(time=tick - now))
        now = tick
    return track


def save(path, tracks, file_type=1, division=96):
    midi = mido.MidiFile(type=file_type, ticks_per_beat=division)
    midi.tracks.extend(track_of(t) for t in tracks)
    midi.save(path)


def patch(path, old, new):
    """Replaces one byte string inside a track chunk and mends the chunk's
    length: the forms mido does not write (running status across a meta
    event, SysEx in the 0xF7 form, an SMPTE division)."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    at = data.index(old)
    assert data.count(old) == 1
    data[at:at + len(old)] = new
    chunk = data.rindex(b"MTrk", 0, at)
    length = int.from_bytes(data[chunk + 4:chunk + 8], "big") + len(new) - len(old)
    data[chunk + 4:chunk + 8] = length.to_bytes(4, "big")
    with open(path, "wb") as f:
        f.write(data)


SONG_TEMPO = [
    (0, meta("track_name", 0, name="Song")),
    (0, meta("copyright", 0, text="(c) Tarvik test")),
    (0, meta("set_tempo", 0, tempo=500000)),
    (0, meta("time_signature", 0, numerator=3, denominator=4)),
    (384, meta("marker", 0, text="Verse")),
    (384, meta("set_tempo", 0, tempo=400000)),
    (768, meta("cue_marker", 0, text="Hit")),
]
SONG_KEYS = [
    (0, meta("track_name", 0, name="Keys")),
    (0, message("control_change", 0, control=7, value=100)),
    (0, message("control_change", 0, control=10, value=64)),
    (0, message("note_on", 0, note=60, velocity=90)),
    (0, meta("text", 0, text="x")),
    (0, message("note_on", 0, note=64, velocity=80)),  # written with running status
    (1, message("pitchwheel", 0, pitch=100)),
    (96, message("note_off", 0, note=60, velocity=30)),
    (96, message("note_on", 0, note=64, velocity=0)),
    # 60, 62, 60 start; the first note-off 60 ends the newer 60.
    (192, message("note_on", 0, note=60, velocity=100)),
    (192, message("note_on", 0, note=62, velocity=100)),
    (240, message("note_on", 0, note=60, velocity=50)),
    (288, message("note_off", 0, note=62)),
    (336, message("note_off", 0, note=60, velocity=20)),
    (384, message("note_off", 0, note=60, velocity=10)),
]
SONG_DRUMS = [
    (0, meta("track_name", 0, name="Drums")),
    (0, meta("channel_prefix", 0, channel=9)),
    (0, message("sysex", 0, data=[0x7E, 0x7F, 0x09, 0x01])),
    (0, message("sysex", 0, data=[0x43, 0x10, 0x4C])),  # rewritten in the 0xF7 form
    (0, message("note_on", 0, channel=9, note=36, velocity=100)),
    (48, message("note_off", 0, channel=9, note=36)),
]
SONG_EMPTY = [(0, meta("track_name", 0, name="Empty"))]


def write_song(path):
    save(path, [SONG_TEMPO, SONG_KEYS, SONG_DRUMS, SONG_EMPTY])
    patch(path, b"\x00\xff\x01\x01x\x00\x90\x40\x50", b"\x00\xff\x01\x01x\x00\x40\x50")
    patch(path, b"\xf0\x04\x43\x10\x4c\xf7", b"\xf7\x05\xf0\x43\x10\x4c\xf7")


class Listing:
    """The probe's import listing, split by line kind."""

    def __init__(self, text):
        self.lines = text.replace("\r", "").splitlines()
        self.status = int(self.lines[0].split()[1])
        self.tracks, self.events, self.sequences, self.sequence_names = [], [], {}, []
        self.tempos, self.signatures, self.arrangement = [], [], None
        current = None
        for line in self.lines[1:]:
            kind = line.split(" ")[0]
            if line.startswith("  "):
                if current is not None:  # what lies below other objects is left out
                    current.append(line.strip())
            elif kind == "arrangement":
                self.arrangement = line
            elif kind == "track":
                self.tracks.append(line.split(" ", 2)[2])  # without the index
            elif kind == "tempo-list":
                self.tempos.append(line.split(" ", 1)[1])
            elif kind == "signature-list":
                self.signatures.append(line.split(" ", 1)[1])
            elif kind == "sequence":
                self.sequence_names.append(line.split('"')[1])
                current = self.sequences.setdefault(self.sequence_names[-1], [])
            else:
                self.events.append(line)
                current = None

    def track_index(self, text):
        return next(i for i, t in enumerate(self.tracks) if t.startswith(text))

    def kind(self, kind):
        return [e for e in self.events if e.startswith(kind + " ")]


def absolute(track, with_meta=False):
    time, events = 0, []
    for m in track:
        time += m.time
        if with_meta or not m.is_meta:
            events.append((time, m.copy(time=0)))
    return events


class MidiImportTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def probe(self, *args):
        result = subprocess.run([*PROBE, "midi", *args], capture_output=True, check=False)
        self.assertIn(result.returncode, (0, 1), result.stdout + result.stderr)
        return result.stdout.decode("utf-8")

    def import_file(self, path, *script):
        return Listing(self.probe("import", path, *script))

    def write_script(self):
        path = self.path("synth.txt")
        with open(path, "w") as f:
            f.write("[cubase parse file]\n[device name] Synth\n[p1, 5] Strings\n[p1, 10, 1, -1] Pad\n")
        return path

    def test_song_in_format_1(self):
        path = self.path("song.mid")
        write_song(path)
        song = self.import_file(path)
        self.assertEqual(song.status, 0)
        self.assertEqual(song.arrangement, 'arrangement "Song" note "(c) Tarvik test\\r\\n"')

        # Tempo and signature at one tick are one Tempo event.
        self.assertEqual(song.kind("tempo"), ["tempo 0 1200000 signature 3/2", "tempo 65536 1500000 signature 0/0"])
        self.assertEqual(song.tempos, ["0 120.0000", "65536 150.0000"])
        self.assertEqual(song.signatures, ["0 3/4"])
        self.assertEqual(song.kind("marker"), ['marker 65536 "Verse"', 'marker 131072 "Hit"'])

        keys = song.track_index('level 0 "Keys"')
        drums = [i for i, t in enumerate(song.tracks) if t.startswith('level 0 "Drums"')]
        self.assertIn('map "MIDI 01"', song.tracks[keys])
        self.assertEqual(song.tracks[drums[0] + 1], 'level 1 "Parameters" parameters')
        self.assertIn('map "MIDI 10"', song.tracks[drums[1]])
        self.assertEqual(song.tracks[-1], 'level 0 "Empty" minimized')

        # Controllers at one tick take P and P + 1; the notes after them
        # P + 2 and share it; tick 96 is a quarter; the newer of two pending
        # notes 60 ends first; a note-on of velocity 0 releases with 64.
        self.assertEqual(sorted(song.sequences["Keys"]), sorted([
            "note 2 length 16382 key 60 velocity 90 release 30",
            "note 2 length 16382 key 64 velocity 80 release 64",
            "note 32768 length 16384 key 62 velocity 100 release 64",
            "note 40960 length 16384 key 60 velocity 50 release 20",
            "note 32768 length 32768 key 60 velocity 100 release 10",
        ]))
        self.assertEqual(song.sequences["Drums"], ["note 2 length 8190 key 36 velocity 100 release 64"])

        # Curves without a device parameter become curve tracks below the
        # channel's track, pitch bend first, playing parameters the import
        # made (kept in a folder of the arrangement); tick 1 is position 171.
        curves = [s for s in song.sequences if s not in ("Keys", "Drums")]
        self.assertEqual(len(curves), 3)
        self.assertEqual([song.sequences[c][0].split()[:2] for c in curves],
                         [["point", "171"], ["point", "0"], ["point", "1"]])
        for c in curves:
            self.assertIn('level 1 "%s" parameters parameter "%s"' % (c, c), song.tracks)
        self.assertIn('folder "Parameters"', song.events)

        sysex = song.kind("sysex")
        self.assertEqual(sysex, ["sysex 0 F0 7E 7F 09 01 F7 track %d" % (drums[0] + 1),
                                 "sysex 1 F0 43 10 4C F7 track %d" % (drums[0] + 1)])
        seqs = song.kind("seq")
        for name, track in (("Keys", keys), ("Drums", drums[1])):
            self.assertTrue(any('"%s" track %d' % (name, track) in s for s in seqs), seqs)

    def test_song_exported_again(self):
        song, out = self.path("song.mid"), self.path("out.mid")
        write_song(song)
        self.assertEqual(self.probe("export", song, out), "status 0\nstatus 0\n")
        midi = mido.MidiFile(out)
        self.assertEqual((midi.type, midi.ticks_per_beat), (1, 384))
        tempo = [(t, m.dict()) for t, m in absolute(midi.tracks[0], True)]
        self.assertEqual(tempo, [
            (0, {"type": "track_name", "name": "Song\0", "time": 0}),
            (0, {"type": "copyright", "text": "(c) Tarvik test\r\n\0", "time": 0}),
            (0, meta("time_signature", 0, numerator=3, denominator=4).dict()),
            (0, {"type": "set_tempo", "tempo": 500000, "time": 0}),
            (1536, {"type": "set_tempo", "tempo": 400000, "time": 0}),
            (1536, {"type": "marker", "text": "Verse\0", "time": 0}),
            (3072, {"type": "marker", "text": "Hit\0", "time": 0}),
            (3072, {"type": "end_of_track", "time": 0}),
        ])
        names = [t.name.rstrip("\0") for t in midi.tracks]
        self.assertEqual(names[1], "Keys")
        keys = sorted([e for e in absolute(midi.tracks[1]) if e[1].type.startswith("note")],
                      key=lambda e: (e[0], e[1].note))
        # The controllers no device knows come back too, on the parameters
        # the import made for them.
        controls = [(t, m.dict()) for t, m in absolute(midi.tracks[1]) if not m.type.startswith("note")]
        self.assertEqual(controls, [
            (0, message("control_change", 0, control=7, value=100).dict()),
            (0, message("control_change", 0, control=10, value=64).dict()),
            (4, message("pitchwheel", 0, pitch=100).dict()),
        ])
        on, off = "note_on", "note_off"
        self.assertEqual([(t, m.type, m.note, m.velocity) for t, m in keys], [
            (0, on, 60, 90), (0, on, 64, 80),
            (384, off, 60, 30), (384, on, 64, 0),  # release 64 is a note-on of velocity 0
            (768, on, 60, 100), (768, on, 62, 100),
            (960, on, 60, 50),
            (1152, on, 62, 0),
            (1344, off, 60, 20),
            (1536, off, 60, 10),
        ])
        self.assertTrue(all(t.name and t[-1].type == "end_of_track" for t in midi.tracks))
        everything = [m for t in midi.tracks[1:] for _, m in absolute(t)]
        self.assertEqual([m.data for m in everything if m.type == "sysex"], [(0x7E, 0x7F, 0x09, 0x01), (0x43, 0x10, 0x4C)])
        drums = [(t, m.type, m.channel, m.note, m.velocity) for tr in midi.tracks[2:] for t, m in absolute(tr)
                 if m.type.startswith("note")]
        self.assertEqual(drums, [(0, "note_on", 9, 36, 100), (192, "note_on", 9, 36, 0)])

    def test_format_0_makes_one_track_per_channel(self):
        path = self.path("Solo.MID")
        save(path, [[
            (0, message("note_on", 0, channel=0, note=60, velocity=100)),
            (0, message("note_on", 0, channel=1, note=48, velocity=100)),
            (96, message("note_off", 0, channel=0, note=60)),
            (192, message("note_off", 0, channel=1, note=48)),
        ]], file_type=0)
        solo = self.import_file(path)
        self.assertEqual(solo.status, 0)
        self.assertTrue(solo.arrangement.startswith('arrangement "Solo" '))
        self.assertEqual(solo.tracks, ['level 0 "MIDI channel 1" map "MIDI 01"', 'level 0 "MIDI channel 2" map "MIDI 02"'])
        self.assertEqual(solo.sequences, {
            "MIDI channel 1": ["note 0 length 16384 key 60 velocity 100 release 64"],
            "MIDI channel 2": ["note 0 length 32768 key 48 velocity 100 release 64"],
        })

    def test_program_changes_pick_the_device_presets(self):
        path = self.path("programs.mid")
        save(path, [
            [(0, meta("track_name", 0, name="Programs"))],
            [(0, meta("track_name", 0, name="Lead")),
             (0, message("program_change", 0, channel=0, program=5)),
             (0, message("control_change", 0, channel=0, control=7, value=90)),
             (0, message("note_on", 0, channel=0, note=60, velocity=100)),
             (48, message("pitchwheel", 0, channel=0, pitch=-2000)),
             (96, message("control_change", 0, channel=0, control=7, value=50)),
             (96, message("note_off", 0, channel=0, note=60))],
            # bank MSB then program at one tick: position 1, still the initial program
            [(0, meta("track_name", 0, name="Pad")),
             (0, message("control_change", 0, channel=1, control=0, value=1)),
             (0, message("program_change", 0, channel=1, program=10)),
             (0, message("note_on", 0, channel=1, note=60, velocity=100)),
             (96, message("note_off", 0, channel=1, note=60))],
            # both bank bytes first: the program lands at position 2
            [(0, meta("track_name", 0, name="Both")),
             (0, message("control_change", 0, channel=2, control=0, value=1)),
             (0, message("control_change", 0, channel=2, control=32, value=0)),
             (0, message("program_change", 0, channel=2, program=10)),
             (0, message("note_on", 0, channel=2, note=60, velocity=100)),
             (96, message("note_off", 0, channel=2, note=60))],
            # a second program change unsets the initial one
            [(0, meta("track_name", 0, name="Change")),
             (0, message("program_change", 0, channel=3, program=5)),
             (0, message("note_on", 0, channel=3, note=60, velocity=100)),
             (96, message("note_off", 0, channel=3, note=60)),
             (96, message("program_change", 0, channel=3, program=6))],
        ])
        listing = self.import_file(path, self.write_script())
        self.assertEqual(listing.status, 0)
        tracks = listing.tracks
        self.assertEqual(tracks[:3], ['level 0 "Master Output" hidden', 'level 1 "Master" group',
                                      'level 2 "Synth" map "Synth"'])
        self.assertIn('level 2 "Lead" map "Synth MIDI 01" preset "Strings"', tracks)
        self.assertIn('level 2 "Pad" map "Synth MIDI 02" preset "Pad"', tracks)
        self.assertIn('level 2 "Both" map "Synth MIDI 03"', tracks)
        self.assertIn('level 2 "Change" map "Synth MIDI 04"', tracks)
        # The curves of dropped bank and program bytes are gone. Volume (a
        # device parameter recorded as a curve, two points) keeps its curve on
        # a track of that parameter; the single pitch-bend value becomes a
        # parameter event on the channel's Parameters track; what the device
        # has no parameter for stays a curve, on a parameter the import made.
        curves = [s for s in listing.sequence_names if s not in ("Lead", "Pad", "Both", "Change")]
        self.assertEqual(curves, ["Volume", "Bank Select MSB", "Bank Select LSB", "Program Change", "Program Change"])
        lead = tracks.index('level 2 "Lead" map "Synth MIDI 01" preset "Strings"')
        self.assertEqual(tracks[lead + 1:lead + 3], ['level 3 "Parameters" parameters',
                                                     'level 3 "Volume" parameters parameter "Volume"'])
        self.assertEqual(listing.kind("param"), ['param 8192 -2000 "Pitch Bend" track %d' % (lead + 1)])

        out = self.path("programs-out.mid")
        self.assertEqual(self.probe("export", path, out, self.write_script()), "status 0\nstatus 0\n")
        midi = mido.MidiFile(out)
        chunks = {t.name.rstrip("\0"): [(time, m.dict()) for time, m in absolute(t)] for t in midi.tracks}
        expected = {
            # a kind-2 preset sends its program at time 0, a kind-3 one its
            # bank MSB first; volume is a curve, pitch bend a single value
            "Lead": [(0, message("program_change", 0, channel=0, program=5)),
                     (0, message("control_change", 0, channel=0, control=7, value=90)),
                     (0, message("note_on", 0, channel=0, note=60, velocity=100)),
                     (192, message("pitchwheel", 0, channel=0, pitch=-2000)),
                     (384, message("control_change", 0, channel=0, control=7, value=50)),
                     (384, message("note_on", 0, channel=0, note=60, velocity=0))],
            "Pad": [(0, message("control_change", 0, channel=1, control=0, value=1)),
                    (0, message("program_change", 0, channel=1, program=10)),
                    (0, message("note_on", 0, channel=1, note=60, velocity=100)),
                    (384, message("note_on", 0, channel=1, note=60, velocity=0))],
        }
        for name, messages in expected.items():
            self.assertEqual(chunks[name], [(time, m.dict()) for time, m in messages])

    def test_refused_and_cut_files(self):
        song = self.path("song.mid")
        write_song(song)
        smpte, zero = self.path("smpte.mid"), self.path("zero.mid")
        save(smpte, [SONG_KEYS])
        with open(smpte, "r+b") as f:
            f.seek(12)
            f.write(bytes([0xE7, 0x28]))
        save(zero, [SONG_KEYS], division=0)
        for path in (smpte, zero):
            with self.subTest(path):
                refused = self.import_file(path)
                self.assertEqual((refused.status, refused.arrangement), (-900, None))

        # A file cut inside its third track chunk keeps what was read before.
        with open(song, "rb") as f:
            data = f.read()
        cut = self.path("cut.mid")
        with open(cut, "wb") as f:
            f.write(data[:data.index(b"Drums")])
        listing = self.import_file(cut)
        self.assertEqual(listing.status, -900)
        self.assertIn("Keys", listing.sequences)
        self.assertNotIn("Drums", listing.sequences)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
