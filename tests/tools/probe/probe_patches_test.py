#!/usr/bin/env python3
"""Checks what patch-name scripts become, through `probe patches FILE`.

    probe_patches_test.py PROBE_COMMAND...

The probe prints "status N" and then the objects built below the import's
folder, one per line, indented two spaces per level: the device definition
(programs folder, "Parameters" folder) and the folder of device maps.
"""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

PROBE = sys.argv[1:]
HEADER = "[cubase parse file]\r\n"


def listing(lines, start, depth):
    """The lines of the subtree that begins at lines[start] (depth in levels),
    without its own indent."""
    out = [lines[start][2 * depth:]]
    for line in lines[start + 1:]:
        if not line.startswith("  " * (depth + 1)):
            break
        out.append(line[2 * depth:])
    return out


class PatchScriptTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def import_script(self, text, raw=None, status=0):
        path = os.path.join(self.folder.name, "device.txt")
        with open(path, "wb") as f:
            f.write(raw if raw is not None else (HEADER + text).encode("utf-8"))
        result = subprocess.run([*PROBE, "patches", path], capture_output=True, check=False)
        self.assertEqual(result.returncode, 0 if status == 0 else 1, result.stdout + result.stderr)
        lines = result.stdout.decode("utf-8").replace("\r", "").splitlines()
        self.assertEqual(lines[0], "status %d" % status)
        return lines[1:]

    def programs(self, lines):
        start = lines.index('  folder "Programs"')
        return "\n".join(listing(lines, start, 1)) + "\n"

    def test_programs_nest_as_the_tags_say(self):
        lines = self.import_script(textwrap.dedent("""\
            [device manufacturer] Acme\t
            [device name] Synth
            [k36] Before any program
            [mode] Normal
            [g1] Bank A
            [p2, 0, 0, 0] Piano
            [k36] Kick
            [p2, 5] Program only
            [p2, 5, 130] Fourteen-bit bank
            [p2, 5, -1, 3] LSB only
            [p2, 5, 3, -1] MSB only
            [p2, 200] Out of range
            [p1, 10] [...]
            [p1] No comma
              [p2, 6] Indented
            x [p2, 7] Not at the start
            [g10] Ten
            [gx] Letter
            [g2] Never filled
            [mode] Second
            [g1] Left empty
            [g2] Empty too
            [end]
            [p1, 9] After the end
            """))
        self.assertEqual(lines[0], 'definition "Acme - Synth"')
        self.assertEqual(self.programs(lines), textwrap.dedent("""\
            folder "Programs"
              folder "Normal"
                folder "Bank A"
                  preset "Piano" kind 5 program 0
                    preset "Kick" kind 0 program 0 keys 36..36
                  preset "Program only" kind 2 program 5
                  preset "Fourteen-bit bank" kind 5 program 16645
                  preset "LSB only" kind 4 program 389
                  preset "MSB only" kind 3 program 49157
                  preset "Out of range" kind 0 program 0
                  preset "Indented" kind 2 program 6
              folder "Second"
                folder "Left empty"
            """))

    def test_device_parameters_and_maps(self):
        lines = self.import_script("[device name] Synth\n[p1, 1] One\n")
        self.assertEqual(lines[0], 'definition "Unknown - Synth"')

        start = lines.index('  folder "Parameters"')
        parameters = listing(lines, start, 1)[1:]
        self.assertEqual(len(parameters), 120)
        kinds = [(p.split(" kind ")[1].split(" ")[0], int(p.split(" controller ")[1].split(" ")[0]))
                 for p in parameters]
        expected = [("0xE0", 0), ("0xD0", 0)] + [("0xB0", n) for n in range(1, 120) if n != 32]
        self.assertEqual(kinds, expected)

        start = lines.index('folder "Synth"')
        maps = listing(lines, start, 0)[1:]
        definition = 'definition "Unknown - Synth" interface 0 instrument'
        self.assertEqual(len(maps), 17)
        self.assertEqual(maps[0], '  map "Synth" %s audio in 0x2000003/0 out 0x2000003/0' % definition)
        for n in (1, 16):
            self.assertEqual(maps[n], '  map "Synth MIDI %02d" %s midi-in channel %d midi-out channel %d'
                             % (n, definition, n - 1, n - 1))

    def test_scripts_that_build_nothing_are_refused_as_corrupt(self):
        cases = {
            "no program": (HEADER + "[device name] Synth\n[g1] Group\n").encode(),
            "junk": HEADER.encode() + bytes(range(1, 256)) * 8,
            "only a byte-order mark": b"\xef\xbb\xbf",
            "too large": (HEADER + "[p1, 1] One\n").encode() + b" " * 524288,
        }
        for name, raw in cases.items():
            with self.subTest(name):
                self.assertEqual(self.import_script(None, raw=raw, status=-988), [])

    def test_byte_order_mark_and_utf8_names(self):
        text = HEADER + "[device manufacturer] Åcme\r\n[device name] Synth\r\n[p1, 3] Flöte\r\n"
        lines = self.import_script(None, raw=b"\xef\xbb\xbf" + text.encode("utf-8"))
        self.assertEqual(lines[0], 'definition "Åcme - Synth"')
        self.assertIn('    preset "Flöte" kind 2 program 3', lines)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
