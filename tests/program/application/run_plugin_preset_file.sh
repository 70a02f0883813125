#!/usr/bin/env bash
# The plug-in program file run: run_effect_editor.sh in a prefix of its own
# with the PluginPresetFileInProgram tests, then the program file the
# program wrote read again with nothing but Python's struct, as the
# published VST 2 layout gives it.
#
#   run_plugin_preset_file.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM AMBREL FENWA TOLVO
set -uo pipefail
build_dir=$2
"$(dirname "$0")/run_effect_editor.sh" "$@" preset 'PluginPresetFileInProgram.*' || exit 1
file=$(find "$build_dir/wineprefix-effect-editor-preset/drive_c/users" -path '*/Documents/Presets Song/Bright.fxp' | head -1)
[ -n "$file" ] || { echo "no program file was written"; exit 1; }
python3 - "$file" <<'PY'
import struct
import sys

data = open(sys.argv[1], "rb").read()
magic, size, kind, version, fx_id, fx_version, count = struct.unpack_from(">4si4siiii", data, 0)
assert magic == b"CcnK", magic
assert size == len(data) - 8, (size, len(data))
assert kind in (b"FxCk", b"FPCh"), kind
assert version == 1 and fx_id == 0x66456E01, (version, hex(fx_id))
name = data[28:56].split(b"\0", 1)[0].decode()
assert name == "Warm Pad", name
if kind == b"FxCk":
    assert len(data) == 56 + 4 * count, (len(data), count)
    values = struct.unpack_from(">%df" % count, data, 56)
    assert all(0.0 <= v <= 1.0 for v in values), values
else:
    (chunk,) = struct.unpack_from(">i", data, 56)
    assert len(data) == 60 + chunk, (len(data), chunk)
print("program file", kind.decode(), count, "values, name", name)
PY
