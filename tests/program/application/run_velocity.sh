#!/usr/bin/env bash
# The Velocity pane in Tarvik.exe: a fresh Wine prefix, the editor demo
# project (its sound made with sox), the probe that reads the saved notes
# back and the test program driving the program.
#
#   run_velocity.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -euo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-velocity
# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
project=$(editor_demo_project "$source_dir" "$build_dir" "$prefix" tarvik-velocity-demo tarvik-velocity-voice)
TARVIK_VELOCITY_PROJECT=$project TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 \
  "$source_dir/tools/wine-display-run" --prefix "$prefix" "$test_program" \
  --gtest_filter='VelocityInProgram.*' --gtest_color=no
