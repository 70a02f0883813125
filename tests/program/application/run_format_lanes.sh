#!/usr/bin/env bash
# The marker and tempo lanes in Tarvik's arrangement editor: a fresh Wine
# prefix whose Documents folder is an empty folder of its own, the test
# program writing a project with markers and tempo events, opening it and
# dragging a marker with the X pointer; probe reads the saved project after
# the drag and after its undo.
#
#   run_format_lanes.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
probe=$build_dir/tests/tools/probe/probe.exe

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
# Each test in a prefix of its own: a second start would bring the first
# one's project back.
status=0
for test in TheLanesShowTheLabelsAndADraggedMarkerLandsOnTheGrid ADoubleClickOnAMarkerRenamesItInItsProperties \
    TheLaneMenusSelectTheTempoEventsAndAddAMarkerAtTheCursor; do
  prefix=$build_dir/wineprefix-format-lanes-$test
  fresh_user_prefix "$source_dir" "$prefix"
  fresh_user_prefix_ready "$source_dir" "$prefix"
  TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
    "$test_program" --gtest_filter="FormatLanesInProgram.$test" --gtest_color=no || status=1
done
exit $status
