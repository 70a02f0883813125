#!/usr/bin/env bash
# The editor's own menus in Tarvik.exe: a fresh Wine prefix whose Documents
# folder is an empty folder of its own, and the test program opening a
# project and opening the editor's View, File, Edit and Track menus with
# their Alt keys; the View menu's choices change the Tarvik.ini written at
# exit and open a pane's properties.
#
#   run_local_menus.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-local-menus

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
TARVIK_LOCAL_MENUS=1 TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='LocalMenusInProgram.*' --gtest_color=no
