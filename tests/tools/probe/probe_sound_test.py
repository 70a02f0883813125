#!/usr/bin/env python3
"""Checks the sound-file readers and writers against independent tools.

    probe_sound_test.py PROBE_COMMAND...

Files made by sox and sndfile-convert must read sample-exact (against
`sox FILE -t f64 -`); files written by `probe sound convert` must be accepted
by soxi and sndfile-info with the right format and hold the source's samples;
hand-made headers check markers, kept chunks and every refusal.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

PROBE = sys.argv[1:]
SPARSE_RF64 = os.name == "posix" and "wine" not in " ".join(PROBE)


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, check=False, **kwargs)


def probe(*args):
    return run(*PROBE, "sound", *args)


def info(path):
    result = probe("info", path)
    lines = result.stdout.decode("utf-8").replace("\r", "").splitlines()
    fields, markers, chunks = {}, [], []
    for line in lines:
        key, _, rest = line.partition(" ")
        if key == "marker":
            position, _, text = rest.partition(" ")
            markers.append((int(position), text))
        elif key == "chunk":
            chunks.append(tuple(rest.split(" ")))
        else:
            fields[key] = rest
    fields["status"] = int(fields["status"].split(" ")[0])
    return fields, markers, chunks


def sox_f64(path):
    result = run("sox", path, "-t", "f64", "-")
    assert result.returncode == 0, result.stderr
    return result.stdout


def probe_f64(path):
    result = probe("dump", path)
    assert result.returncode == 0, (result.returncode, result.stdout + result.stderr)
    return result.stdout


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def samples(raw):
    return struct.unpack("<%dd" % (len(raw) // 8), raw)


def soxi(path, option):
    return run("soxi", option, path).stdout.decode().strip()


def riff_chunks(data, big_endian=False):
    """The chunks of a RIFF/RF64/FORM file as (parent type, id, payload),
    descending into LIST chunks."""
    order = ">" if big_endian else "<"
    out = []

    def walk(start, end, parent):
        at = start
        while at + 8 <= end:
            cid = data[at:at + 4]
            (size,) = struct.unpack(order + "I", data[at + 4:at + 8])
            body = data[at + 8:at + 8 + size]
            if cid == b"LIST":
                walk(at + 12, at + 8 + size, body[:4])
            else:
                out.append((parent, cid, body))
            at += 8 + size + (size & 1)

    walk(12, len(data), data[8:12])
    return out


def chunk(cid, payload, big_endian=False):
    size = struct.pack(">I" if big_endian else "<I", len(payload))
    return cid + size + payload + (b"\0" if len(payload) & 1 else b"")


def wave(chunks, form=b"RIFF", size=None):
    body = b"WAVE" + b"".join(chunks)
    return form + struct.pack("<I", len(body) if size is None else size) + body


def fmt(tag=1, channels=1, rate=8000, align=2, bits=16, extra=b""):
    return chunk(b"fmt ", struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra)


def extensible(channels, container, valid, mask, sub=1):
    guid = bytes([sub]) + bytes.fromhex("00000000001000800000aa00389b71")
    align = channels * container // 8
    return chunk(b"fmt ", struct.pack("<HHIIHHHHI", 0xFFFE, channels, 8000, 8000 * align, align, container, 22,
                                      valid, mask) + guid)


def cue(points, count=None):
    body = struct.pack("<I", len(points) if count is None else count)
    for cue_id, offset in points:
        body += struct.pack("<II4sIII", cue_id, offset, b"data", 0, 0, offset)
    return chunk(b"cue ", body)


def listed(kind, chunks):
    return chunk(b"LIST", kind + b"".join(chunks))


def aiff(chunks, form_type=b"AIFF"):
    body = form_type + b"".join(chunks)
    return b"FORM" + struct.pack(">I", len(body)) + body


RATE_8000 = bytes.fromhex("400bfa00000000000000")


def comm(channels=1, frames=4, bits=16, rate=RATE_8000, compression=b""):
    return chunk(b"COMM", struct.pack(">HIH", channels, frames, bits) + rate + compression, True)


def ssnd(samples, offset=0):
    return chunk(b"SSND", struct.pack(">II", offset, 0) + b"\0" * offset + samples, True)


class Files(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarvik-probe-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def sox_tone(self, name, *encoding, channels=1, rate=44100):
        path = self.path(name)
        result = run("sox", "-n", "-r", str(rate), "-c", str(channels), *encoding, path,
                     "synth", "0.05", "sine", "300-3000", "sine", "500", "gain", "-1")
        self.assertEqual(result.returncode, 0, result.stderr)
        return path


class ReadingIndependentFiles(Files):
    def test_sox_and_sndfile_files_read_sample_exact(self):
        cases = [
            ("u8.wav", ["-b", "8", "-e", "unsigned-integer"], 1, 8),
            ("s16.wav", ["-b", "16"], 2, 16),
            ("s24.wav", ["-b", "24"], 1, 24),
            ("s32.wav", ["-b", "32"], 2, 32),
            ("f32.wav", ["-b", "32", "-e", "floating-point"], 1, -32),
            ("f64.wav", ["-b", "64", "-e", "floating-point"], 2, -64),
            ("six.wav", ["-b", "16"], 6, 16),
            ("none.aiff", ["-b", "16"], 2, 16),
            ("none24.aif", ["-b", "24"], 1, 24),
        ]
        for name, encoding, channels, bits in cases:
            with self.subTest(name):
                path = self.sox_tone(name, *encoding, channels=channels)
                fields, _, _ = info(path)
                self.assertEqual(fields["status"], 0)
                self.assertEqual(int(fields["bits"]), bits)
                self.assertEqual(int(fields["channels"]), channels)
                self.assertEqual(int(fields["frames"]), 2205)
                self.assertEqual(probe_f64(path), sox_f64(path))
        layout = info(self.path("six.wav"))[0]["layout"]
        self.assertEqual(layout, "0x600003F", "six channels with their extensible mask")

    def test_aifc_encodings_from_sndfile_read_sample_exact(self):
        source = self.sox_tone("src.wav", "-b", "16", channels=2)
        for name, options in [("sowt.aif", ["-pcm16", "-endian=little"]), ("fl32.aif", ["-float32"]),
                              ("fl64.aif", ["-float64"])]:
            with self.subTest(name):
                path = self.path(name)
                self.assertEqual(run("sndfile-convert", *options, source, path).returncode, 0)
                self.assertEqual(info(path)[0]["status"], 0)
                # sox holds samples as 32-bit integers: float files match to 2^-31.
                ours, theirs = samples(probe_f64(path)), samples(sox_f64(path))
                self.assertEqual(len(ours), len(theirs))
                self.assertLessEqual(max(abs(a - b) for a, b in zip(ours, theirs)), 2.0 ** -30)


class WritingForIndependentTools(Files):
    def test_written_wave_and_aifc_are_accepted_and_hold_the_samples(self):
        source = self.sox_tone("src.wav", "-b", "24", channels=2)
        cases = [
            ("out24.wav", [], "24", "Signed Integer PCM"),
            ("out16.wav", ["--bits", "16"], "16", "Signed Integer PCM"),
            ("out8.wav", ["--bits", "8"], "8", "Unsigned Integer PCM"),
            ("outf.wav", ["--float"], "32", "Floating Point PCM"),
            ("outd.wav", ["--bits", "64", "--float"], "64", "Floating Point PCM"),
            ("out24.aif", [], "24", "Signed Integer PCM"),
            ("out16.aif", ["--bits", "16"], "16", "Signed Integer PCM"),
        ]
        for name, options, bits, encoding in cases:
            with self.subTest(name):
                out = self.path(name)
                result = probe("convert", source, out, *options)
                self.assertEqual(result.returncode, 0, result.stdout)
                self.assertEqual(soxi(out, "-c"), "2")
                self.assertEqual(soxi(out, "-r"), "44100")
                self.assertEqual(soxi(out, "-b"), bits)
                self.assertEqual(soxi(out, "-s"), "2205")
                self.assertEqual(soxi(out, "-e"), encoding)
                sndfile = run("sndfile-info", out).stdout.decode(errors="replace")
                self.assertIn("Frames      : 2205", sndfile)
                self.assertNotIn("rror", sndfile)
                self.assertEqual(sox_f64(out), probe_f64(out))
                if not options or "--float" in options:
                    self.assertEqual(sox_f64(out), sox_f64(source))

    def test_float_aifc_declares_little_endian_floats(self):
        # Neither sox nor libsndfile decodes "23lf" and "46lf" samples; they
        # still read the header, and the samples come back through the probe.
        source = self.sox_tone("src.wav", "-b", "24", channels=2)
        for name, options, compression in [("f.aif", ["--float"], b"23lf"), ("d.aif", ["--bits", "64", "--float"],
                                                                             b"46lf")]:
            with self.subTest(name):
                out = self.path(name)
                self.assertEqual(probe("convert", source, out, *options).returncode, 0)
                comm_body = {c: b for p, c, b in riff_chunks(read_bytes(out), True)}[b"COMM"]
                self.assertEqual(comm_body[18:22], compression)
                sndfile = run("sndfile-info", out).stdout.decode(errors="replace")
                self.assertIn("Frames      : 2205", sndfile)
                self.assertIn("Channels    : 2", sndfile)
                self.assertEqual(probe_f64(out), sox_f64(source))

    def test_fmt_chunk_forms(self):
        cases = [
            ("mono.wav", ["-b", "16"], 1, [], 16, 1),
            ("stereo_float.wav", ["-b", "16"], 2, ["--float"], 18, 3),
            ("six.wav", ["-b", "16"], 6, [], 40, 0xFFFE),
        ]
        for name, encoding, channels, options, size, tag in cases:
            with self.subTest(name):
                source = self.sox_tone("src_" + name, *encoding, channels=channels)
                out = self.path(name)
                self.assertEqual(probe("convert", source, out, *options).returncode, 0)
                chunks = riff_chunks(read_bytes(out))
                body = [b for p, c, b in chunks if c == b"fmt "][0]
                self.assertEqual(len(body), size)
                self.assertEqual(struct.unpack("<H", body[:2])[0], tag)
                if tag == 0xFFFE:
                    self.assertEqual(struct.unpack("<HHI", body[16:24]), (22, 16, 0x3F))
                isft = [b for p, c, b in chunks if p == b"INFO" and c == b"ISFT"]
                self.assertEqual(isft, [b"Tarvik\0"])

    def test_aifc_header_fields(self):
        source = self.sox_tone("src.wav", "-b", "16", channels=1)
        out = self.path("out.aif")
        self.assertEqual(probe("convert", source, out).returncode, 0)
        data = read_bytes(out)
        self.assertEqual(data[8:12], b"AIFC")
        chunks = {c: b for p, c, b in riff_chunks(data, True)}
        self.assertEqual(chunks[b"FVER"], bytes.fromhex("a2805140"))
        self.assertEqual(len(chunks[b"COMM"]), 24)
        self.assertEqual(chunks[b"COMM"][8:18], bytes.fromhex("400eac44000000000000"))
        self.assertEqual(chunks[b"COMM"][18:22], b"sowt")
        self.assertEqual(chunks[b"NAME"], b"src\0")


class MarkersAndKeptChunks(Files):
    def marked_wave(self):
        samples = struct.pack("<8h", *range(0, 8000, 1000))
        return self.write("marked.wav", wave([
            fmt(), cue([(1, 2), (2, 5), (3, 7)]),
            listed(b"adtl", [chunk(b"labl", struct.pack("<I", 1) + b"Verse\0"),
                             chunk(b"note", struct.pack("<I", 1) + b"ignored\0"),
                             chunk(b"labl", struct.pack("<I", 2) + b"first\0"),
                             chunk(b"ltxt", struct.pack("<IIIHHHH", 2, 3, 0, 0, 0, 0, 0) + "Chorus \u00e9".encode()),
                             chunk(b"note", struct.pack("<I", 3) + b"Outro\0")]),
            chunk(b"fact", struct.pack("<I", 99)), chunk(b"zzzz", b"kept bytes"),
            chunk(b"data", samples),
            listed(b"INFO", [chunk(b"INAM", b"Title\0"), chunk(b"ICMT", b"note\0")]),
        ]))

    def test_markers_and_chunks_read(self):
        fields, markers, chunks = info(self.marked_wave())
        self.assertEqual(fields["status"], 0)
        self.assertEqual(markers, [(2, "Verse"), (5, "Chorus \u00e9"), (7, "Outro")])
        self.assertEqual(chunks, [("WAVE", "fact", "4"), ("WAVE", "zzzz", "10"), ("INFO", "ICMT", "5")])

    def test_markers_and_kept_chunks_survive_a_round_trip(self):
        source = self.marked_wave()
        for name in ["again.wav", "again.aif"]:
            with self.subTest(name):
                out = self.path(name)
                self.assertEqual(probe("convert", source, out).returncode, 0)
                fields, markers, chunks = info(out)
                self.assertEqual(markers, [(2, "Verse"), (5, "Chorus \u00e9"), (7, "Outro")])
                self.assertEqual(fields["frames"], "8")
                if name.endswith(".wav"):
                    self.assertEqual(chunks, [("WAVE", "fact", "4"), ("WAVE", "zzzz", "10"), ("INFO", "ICMT", "5"),
                                              ("INFO", "ISFT", "7")])
                    written = riff_chunks(read_bytes(out))
                    fact = [b for p, c, b in written if c == b"fact"][0]
                    self.assertEqual(struct.unpack("<I", fact)[0], 8, "fact holds the frames written")
                    labels = [b[4:] for p, c, b in written if c == b"labl"]
                    self.assertEqual(labels, [b"Verse\0", "Chorus \u00e9\0".encode(), b"Outro\0"])
                    sndfile = run("sndfile-info", out).stdout.decode(errors="replace")
                    self.assertIn("  Count : 3", sndfile)
                    self.assertIn("labl : 2 : Chorus \u00e9", sndfile)
                else:
                    self.assertEqual(chunks, [], "WAVE chunks do not go into AIFF")
                    sndfile = run("sndfile-info", out).stdout.decode(errors="replace")
                    self.assertIn("  Count : 3", sndfile)
                    self.assertIn("Name     : Chorus \u00e9", sndfile)
                self.assertEqual(probe_f64(out), probe_f64(source))

    def test_aiff_markers_and_annotations(self):
        mark = struct.pack(">HHI", 2, 1, 1) + b"\x03One" + struct.pack(">HI", 2, 3) + b"\x02Tw\0"
        path = self.write("marked.aiff", aiff([
            comm(), chunk(b"MARK", mark, True), chunk(b"ANNO", b"annotation", True),
            chunk(b"COMT", b"\0\0", True), ssnd(struct.pack(">4h", 1, 2, 3, 4))]))
        fields, markers, chunks = info(path)
        self.assertEqual(fields["status"], 0)
        self.assertEqual(markers, [(1, "One"), (3, "Tw")])
        self.assertEqual(chunks, [("AIFF", "ANNO", "10")])
        out = self.path("again.aif")
        self.assertEqual(probe("convert", path, out).returncode, 0)
        self.assertEqual(info(out)[1:], ([(1, "One"), (3, "Tw")], [("AIFC", "ANNO", "10")]))
        self.assertEqual(probe_f64(out), probe_f64(path))


    def test_markers_past_the_samples_sit_at_their_end(self):
        samples = struct.pack("<8h", *range(8))
        far_cue = self.write("far.wav", wave([fmt(), cue([(1, 3), (2, 0xFFFFFFFF)]), chunk(b"data", samples)]))
        mark = struct.pack(">HHI", 2, 1, 3) + b"\0\0" + struct.pack(">HI", 2, 0xFFFFFFFF) + b"\0\0"
        far_mark = self.write("far.aiff", aiff([comm(frames=8), chunk(b"MARK", mark, True),
                                                 ssnd(struct.pack(">8h", *range(8)))]))
        for path in (far_cue, far_mark):
            with self.subTest(os.path.basename(path)):
                fields, markers, _ = info(path)
                self.assertEqual((fields["status"], fields["frames"], fields["end"]), (0, "8", "8"))
                self.assertEqual(markers, [(3, ""), (8, "")])


class RefusalsAndDamage(Files):
    def test_malformed_wave_headers_give_their_status(self):
        data = chunk(b"data", b"\0" * 8)
        cases = [
            ("no channels", [fmt(channels=0, align=0), data], -988),
            ("five bytes per sample", [fmt(align=5, bits=40), data], -988),
            ("more bits than bytes", [fmt(align=1, bits=16), data], -988),
            ("float of 24 bits", [fmt(tag=3, align=3, bits=24), data], -987),
            ("float narrower than its bits", [fmt(tag=3, align=2, bits=32), data], -988),
            ("rate 0", [fmt(rate=0), data], -988),
            ("unknown tag", [fmt(tag=2), data], -987),
            ("odd block align", [fmt(channels=2, align=3), data], -988),
            ("extensible odd bits", [extensible(2, 12, 12, 3), data], -988),
            ("extensible other sub-format", [extensible(1, 16, 16, 4, sub=2), data], -987),
            ("data before fmt", [data, fmt()], -988),
            ("second data", [fmt(), data, data], -988),
            ("no data", [fmt()], -988),
            ("partial frame", [fmt(channels=2, align=4), chunk(b"data", b"\0" * 6)], -988),
            ("cue count past entries", [fmt(), cue([(1, 0), (2, 1)], count=3), data], -988),
            ("wave list", [fmt(), listed(b"wavl", [chunk(b"data", b"\0\0")])], -987),
        ]
        for name, chunks, status in cases:
            with self.subTest(name):
                fields, _, _ = info(self.write("bad.wav", wave(chunks)))
                self.assertEqual(fields["status"], status)

    def test_accepted_header_variants(self):
        cases = [
            ("empty data", [fmt(), chunk(b"data", b"")], 0, 0, "0x1000000"),
            ("cue count 0", [fmt(), cue([]), chunk(b"data", b"\0\0")], 0, 1, "0x1000000"),
            ("mask with more bits than channels", [extensible(2, 16, 16, 0x3F), chunk(b"data", b"\0" * 8)],
             0, 2, "0x2000003"),
            ("mask with fewer bits", [extensible(6, 16, 16, 0x3), chunk(b"data", b"\0" * 24)], 0, 2, "0x6000003"),
            ("20 valid bits in 24", [extensible(1, 24, 20, 4), chunk(b"data", b"\0" * 6)], 0, 2, "0x1000004"),
        ]
        for name, chunks, status, frames, layout in cases:
            with self.subTest(name):
                fields, _, _ = info(self.write("ok.wav", wave(chunks)))
                self.assertEqual((fields["status"], int(fields["frames"]), fields["layout"]), (status, frames, layout))
        self.assertEqual(info(self.write("b.wav", wave([extensible(1, 24, 20, 4), chunk(b"data", b"\0" * 6)])))[0]["bits"],
                         "20")
        self.assertEqual(info(self.write("c.wav", wave([fmt(align=2, bits=12), chunk(b"data", b"\0" * 6)])))[0]["bits"],
                         "12")

    def test_cut_short_files_load_what_is_there(self):
        samples = struct.pack("<10h", *range(10))
        whole = wave([fmt(), chunk(b"data", samples)])
        cases = [
            ("inside the data", whole[:-7], -985, 6),
            ("streaming sizes", wave([fmt(), b"data" + struct.pack("<I", 0xFFFFFFFF) + samples], size=0xFFFFFFFF),
             0, 10),
            ("open data size", wave([fmt(), b"data" + struct.pack("<I", 0xFFFFFFFF) + samples]), -985, 10),
        ]
        for name, data, status, frames in cases:
            with self.subTest(name):
                path = self.write("cut.wav", data)
                fields, _, _ = info(path)
                self.assertEqual((fields["status"], int(fields["frames"])), (status, frames))
                self.assertEqual(probe_f64(path), struct.pack("<%dd" % frames, *[v / 32768 for v in range(frames)]))
        aiff_cut = aiff([comm(frames=10), ssnd(samples[::-1])])[:-6]
        fields, _, _ = info(self.write("cut.aif", aiff_cut))
        self.assertEqual((fields["status"], int(fields["frames"])), (-985, 7))
        fields, _, _ = info(self.write("short.wav", whole[:40]))
        self.assertEqual(fields["status"], -988, "a header cut short is refused")

    def test_ragged_ends_load_every_sample(self):
        # Seven 8-bit frames: the data chunk is odd and, last in the file,
        # often lacks its pad byte; some writers leave stray bytes after it.
        samples = bytes(range(128, 135))
        body = b"WAVE" + fmt(align=1, bits=8) + b"data" + struct.pack("<I", 7) + samples
        aiff_body = b"AIFF" + comm(frames=7, bits=8) + b"SSND" + struct.pack(">III", 15, 0, 0) + bytes(range(7))
        cases = [
            ("no pad, the form counting it", b"RIFF" + struct.pack("<I", len(body) + 1) + body),
            ("no pad, the form not counting it", b"RIFF" + struct.pack("<I", len(body)) + body),
            ("stray bytes inside the form", b"RIFF" + struct.pack("<I", len(body) + 4) + body + b"\0xyz"),
            ("stray bytes after the form", b"RIFF" + struct.pack("<I", len(body) + 1) + body + b"\0xyz"),
            ("the form counting itself", b"RIFF" + struct.pack("<I", len(body) + 8) + body),
        ]
        for name, data in cases:
            with self.subTest(name):
                path = self.write("ragged.wav", data)
                fields, _, _ = info(path)
                self.assertEqual((fields["status"], int(fields["frames"])), (0, 7))
                self.assertEqual(probe_f64(path), struct.pack("<7d", *[v / 128 for v in range(7)]))
        for name, tail, extra in [("no pad", b"", 1), ("stray bytes", b"\0ab", 3)]:
            with self.subTest("AIFF " + name):
                path = self.write("ragged.aiff", b"FORM" + struct.pack(">I", len(aiff_body) + extra) + aiff_body + tail)
                fields, _, _ = info(path)
                self.assertEqual((fields["status"], int(fields["frames"])), (0, 7))
                self.assertEqual(probe_f64(path), struct.pack("<7d", *[v / 128 for v in range(7)]))

    def test_malformed_aiff_headers_give_their_status(self):
        samples = ssnd(b"\0" * 8)
        cases = [
            ("no COMM", [samples], -988, None),
            ("short COMM", [chunk(b"COMM", b"\0" * 16, True)], -988, None),
            ("no channels", [comm(channels=0), samples], -988, None),
            ("sample size 0", [comm(bits=0), samples], -988, None),
            ("sample size 40", [comm(bits=40), samples], -988, None),
            ("rate 0", [comm(rate=b"\0" * 10), samples], -988, None),
            ("infinite rate", [comm(rate=b"\x7f\xff" + b"\0" * 8), samples], -988, None),
            ("negative rate", [comm(rate=b"\xc0\x0b\xfa" + b"\0" * 7), samples], -988, None),
            ("compressed", [comm(compression=b"ima4\0\0"), samples], -987, None),
            ("SSND before COMM", [samples, comm()], -988, None),
            ("offset at the end", [comm(), chunk(b"SSND", struct.pack(">II", 8, 0) + b"\0" * 8, True)], -988, None),
            ("FVER other", [comm(), chunk(b"FVER", b"\0\0\0\1", True), samples], -987, None),
            ("no SSND", [comm()], 0, 0),
            ("COMM frames past SSND", [comm(frames=100), samples], 0, 4),
        ]
        for name, chunks, status, frames in cases:
            with self.subTest(name):
                fields, _, _ = info(self.write("bad.aiff", aiff(chunks)))
                self.assertEqual(fields["status"], status)
                if frames is not None:
                    self.assertEqual(int(fields["frames"]), frames)

    @unittest.skipUnless(SPARSE_RF64, "a sparse file of more than 4 GiB needs the host's file system")
    def test_rf64_beyond_4_gib_keeps_the_chunks_after_its_data(self):
        frames = (5 << 30) // 2
        data_size = frames * 2
        path = self.path("big.wav")
        with open(path, "wb") as f:
            head = b"WAVE" + chunk(b"ds64", b"\0" * 28) + fmt() + b"data" + struct.pack("<I", 0xFFFFFFFF)
            f.write(b"RF64" + struct.pack("<I", 0xFFFFFFFF) + head)
            f.seek(8 + len(head) + data_size)
            f.write(listed(b"INFO", [chunk(b"ICMT", b"after\0")]))
            size = f.tell()
            f.seek(8 + 4 + 8)
            f.write(struct.pack("<QQQI", size - 8, data_size, frames, 0))
        fields, _, chunks = info(path)
        self.assertEqual((fields["status"], int(fields["frames"])), (0, frames))
        self.assertEqual(chunks, [("INFO", "ICMT", "6")])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
