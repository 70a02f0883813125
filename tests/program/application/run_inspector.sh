#!/usr/bin/env bash
# Tarvik's track inspector as a user meets it: a fresh Wine prefix, the
# probe's demo project opened, the test program clicking the Inspector tab
# and dragging in the colour field with the X pointer; probe reads the
# saved colour.
#
#   run_inspector.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM [NAME FILTER]
#
# NAME gives the run a prefix of its own and FILTER its tests (default: the
# Inspector page's).
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
name=${4:-}
filter=${5:-InspectorInProgram.*}
prefix=$build_dir/wineprefix-inspector${name:+-$name}

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter="$filter" --gtest_color=no
