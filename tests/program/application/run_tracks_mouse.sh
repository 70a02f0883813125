#!/usr/bin/env bash
# Mouse and key editing in Tarvik's arrangement editor: each suite in a
# fresh Wine prefix whose Documents folder is an empty folder of its own
# (a start saves its setup, which the next start would show), the test
# program opening a project and driving it with the X pointer and keys;
# probe reads the saved project after each edit and after its undo. A
# double click on a sequence's box of the editor demo opens the
# sequence's Notes editor, and a drag on a Volume label's knob turns
# its value as one step.
#
#   run_tracks_mouse.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
probe=$build_dir/tests/tools/probe/probe.exe

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
status=0
for suite in TracksMouseInProgram TracksKnobInProgram TracksKeysInProgram TracksHeaderDragInProgram; do
  prefix=$build_dir/wineprefix-tracks-mouse
  fresh_user_prefix "$source_dir" "$prefix"
  fresh_user_prefix_ready "$source_dir" "$prefix"
  demo=$(editor_demo_project "$source_dir" "$build_dir" "$prefix" tarvik-tracks-mouse-demo tarvik-tracks-mouse-voice)
  TARVIK_TRACKS_MOUSE_DEMO=$demo TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
    "$test_program" --gtest_filter="$suite.*" --gtest_color=no || status=1
done
exit $status
