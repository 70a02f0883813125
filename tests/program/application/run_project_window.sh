#!/usr/bin/env bash
# A further project window in Tarvik.exe: opened in a fresh Wine prefix,
# then brought back by the setup file at the next start, also with a
# project the probe made, opened a second time.
#
#   run_project_window.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-project-window
# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_PROJECT_WINDOW_RUN=1 TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='ProjectWindowInProgram.*' --gtest_color=no
