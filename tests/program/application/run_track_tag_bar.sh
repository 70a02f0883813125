#!/usr/bin/env bash
# The track tag bar in Tarvik's arrangement editor: a fresh Wine prefix
# whose Documents folder is an empty folder of its own, the test program
# writing a project with three track tags, opening it, clicking a tag
# button, soloing a tag's tracks from its menu and opening Track Tags from
# the Tags button; probe reads the soloed tracks.
#
#   run_track_tag_bar.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
probe=$build_dir/tests/tools/probe/probe.exe
prefix=$build_dir/wineprefix-track-tag-bar

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='TrackTagBarInProgram.*' --gtest_color=no
