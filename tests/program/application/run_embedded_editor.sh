#!/usr/bin/env bash
# The Embedded Editor pane in Tarvik's arrangement editor: a fresh Wine
# prefix, the editor demo project, the test program switching the editor to
# the Editor profile and editing the Melody sequence in the pane; probe
# reads the saved project.
#
#   run_embedded_editor.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-embedded-editor

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
demo=$(editor_demo_project "$source_dir" "$build_dir" "$prefix" tarvik-embedded-editor-demo tarvik-embedded-editor-voice)
TARVIK_EMBEDDED_EDITOR_DEMO=$demo TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='EmbeddedEditorInProgram.*' --gtest_color=no
