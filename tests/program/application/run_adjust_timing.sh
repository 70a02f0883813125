#!/usr/bin/env bash
# Adjust Timing in Tarvik.exe: a fresh Wine prefix, the probe that writes
# the demo project and reads its events back, and the test program driving
# the program's editor and the dialog on the virtual display.
#
#   run_adjust_timing.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -euo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-adjust-timing
# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 \
  "$source_dir/tools/wine-display-run" --prefix "$prefix" "$test_program" \
  --gtest_filter='AdjustTimingInProgram.*' --gtest_color=no
