#!/usr/bin/env bash
# Tarvik's track menu as a user meets it: a fresh Wine prefix whose
# Documents folder is an empty folder of its own, the test program opening
# a project, right-clicking a track header with the X pointer and choosing
# Mute and Solo from the menu; probe reads the saved project.
#
#   run_track_menu.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-track-menu

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='TrackMenuInProgram.*' --gtest_color=no
