#!/usr/bin/env bash
# A saved project's page in Tarvik.exe: a fresh Wine prefix, the probe's
# demo project reopened from the setup, and the test program driving the
# content list; then a project whose plug-in editor opens in its window.
#
#   run_content_panel.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-content-panel
# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
run_in_prefix() {
  TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
    "$test_program" --gtest_filter="$1" --gtest_color=no
}
run_in_prefix 'ContentPanelInProgram.*' || status=$?
run_in_prefix 'PluginEditorInProgram.*' || status=$?
exit "${status:-0}"
