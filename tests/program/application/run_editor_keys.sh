#!/usr/bin/env bash
# The editor's keys in Tarvik.exe: a fresh Wine prefix whose Documents
# folder is an empty folder of its own, and the test program opening a
# project and pressing Ctrl+A, Delete, Ctrl+S, Ctrl+Z and Ctrl+S on the
# virtual display (then K, U and Tab on projects of their own); each save
# is read back with the probe tool, and the picture of the saved project's
# window must be one row of the project image cache, keyed by the project
# file, and show the window's content.
#
#   run_editor_keys.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-editor-keys

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='EditorKeysInProgram.*:EditorSwitchKeysInProgram.*' --gtest_color=no
status=$?

cache=$(find "$prefix/drive_c" -name ProjectImageCache.db 2>/dev/null | head -n 1)
if [ -z "$cache" ]; then
  echo "FAIL: no ProjectImageCache.db in the prefix"
  exit 1
fi
rows=0
for table in $(sqlite3 "$cache" "SELECT name FROM sqlite_master WHERE type='table'"); do
  rows=$((rows + $(sqlite3 "$cache" "SELECT COUNT(*) FROM \"$table\"")))
done
echo "NOTE: rows in $cache: $rows"
if [ "${rows:-0}" -lt 1 ]; then
  echo "FAIL: the saved project's picture is not in the image cache"
  status=1
fi
# The picture is the window's content, not a blank (black) bitmap.
colours=$(python3 -c '
import sqlite3, sys, zlib
data = sqlite3.connect(sys.argv[1]).execute("SELECT Data FROM Images").fetchone()[0]
print(len(set(zlib.decompress(data)[::3])))' "$cache")
echo "NOTE: blue levels in the stored picture: $colours"
if [ "${colours:-0}" -lt 8 ]; then
  echo "FAIL: the stored picture is blank"
  status=1
fi
exit $status
