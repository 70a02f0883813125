#!/usr/bin/env bash
# Note editing in Tarvik's Notes editor: a fresh Wine prefix, the editor
# demo project, the test program opening the Melody sequence's editor and
# drawing with the X pointer and keys; probe reads the saved project.
#
#   run_notes_mouse.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-notes-mouse

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
demo=$(editor_demo_project "$source_dir" "$build_dir" "$prefix" tarvik-notes-mouse-demo tarvik-notes-mouse-voice)
TARVIK_NOTES_MOUSE_DEMO=$demo TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='NotesMouseInProgram.*' --gtest_color=no
