#!/usr/bin/env bash
# What the Tracks pane draws over its lanes in Tarvik.exe: a fresh Wine
# prefix whose Documents folder is an empty folder of its own, the editor
# demo with its "Volume" track playing a curve sequence, a hidden bounce
# track playing back its bounce and a timeline picture, and the test
# program comparing the pane with its reference pictures.
#
#   run_tracks_paint.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -euo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-tracks-paint
# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
demo=$(editor_demo_project "$source_dir" "$build_dir" "$prefix" tarvik-tracks-paint-demo tarvik-tracks-paint-voice lanes)
TARVIK_TRACKS_PAINT_DEMO=$demo TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='TracksPaintInProgram.*' --gtest_color=no
