#!/usr/bin/env bash
# Tarvik's timeline ruler and navigator as a user meets them: each suite in
# a fresh Wine prefix whose Documents folder is an empty folder of its own,
# the test program opening a project, clicking the ruler with the X pointer
# and setting the loop from the ruler's menu (probe reads the saved
# project), then the editor demo's navigator in the arrangement, notes and
# sound editors, a Shift drag across it, and its zoom snapshot buttons
# (probe reads the stored snapshots).
#
#   run_time_ruler.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-time-ruler
probe=$build_dir/tests/tools/probe/probe.exe

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
status=0
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='TimeRulerInProgram.*' --gtest_color=no || status=1

fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
demo=$(editor_demo_project "$source_dir" "$build_dir" "$prefix" tarvik-navigator-demo tarvik-navigator-voice)
TARVIK_NAVIGATOR_DEMO=$demo TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='NavigatorInProgram.TheNavigatorShows*' --gtest_color=no || status=1

# The snapshot buttons in a prefix of their own: no editor window of the
# run above comes back over the main window.
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
demo=$(editor_demo_project "$source_dir" "$build_dir" "$prefix" tarvik-navigator-demo tarvik-navigator-voice)
TARVIK_NAVIGATOR_DEMO=$demo TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='NavigatorInProgram.TheAddButton*' --gtest_color=no || status=1
exit $status
