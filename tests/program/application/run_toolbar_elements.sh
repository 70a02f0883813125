#!/usr/bin/env bash
# The transport toolbar's readouts and indicators in Tarvik's arrangement
# editor: a fresh Wine prefix whose Documents folder is an empty folder of
# its own, the test program writing a tick-based project without tempo
# events, opening it and double-clicking the tempo readout with the X
# pointer; probe reads the tempo event the dialog added.
#
#   run_toolbar_elements.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
probe=$build_dir/tests/tools/probe/probe.exe
prefix=$build_dir/wineprefix-toolbar-elements

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='ToolbarElementsInProgram.*' --gtest_color=no
