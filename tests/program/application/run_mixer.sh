#!/usr/bin/env bash
# The Mixer pane in Tarvik.exe as a user meets it: a fresh Wine prefix, the
# test program opening a tone project, switching the editor to the Mixer
# profile from its View menu, dragging a strip's gain fader, pressing keys
# on a selected strip and clicking right of the strips, turning the wheel
# over a strip before and after it shows another track; an eight-track
# project whose strips lie where the layout puts them and whose M button
# mutes its track; probe reads the saved project.
#
#   run_mixer.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-mixer

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
probe=$build_dir/tests/tools/probe/probe.exe
status=0
# Each suite in a fresh prefix: a run saves its setup, which the next
# start would show.
for suite in MixerInProgram MixerPanelInProgram MixerWheelInProgram MixerLayoutInProgram; do
  fresh_user_prefix "$source_dir" "$prefix"
  fresh_user_prefix_ready "$source_dir" "$prefix"
  TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
    "$test_program" --gtest_filter="$suite.*" --gtest_color=no || status=1
done
exit $status
