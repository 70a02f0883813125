#!/usr/bin/env bash
# The Mixer pane in Tarvik.exe as a user meets it: a fresh Wine prefix, the
# test program opening a tone project, switching the editor to the Mixer
# profile from its View menu and dragging a strip's gain fader; probe reads
# the saved project.
#
#   run_mixer.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-mixer

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/app/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='MixerInProgram.*' --gtest_color=no
