#!/usr/bin/env bash
# Tarvik under openbox with its windows managed, as a user runs it with
# tools/run: a fresh Wine prefix of its own (a managed one), the editor demo
# project given on the command line. The test program presses Alt keys in
# dialogs and then clicks the menu bar, and moves, closes and minimises the
# editor window and the equaliser's plug-in window (the scan folder holds
# it) by their title bars.
#
#   run_managed_windows.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM FENWA_DLL
set -euo pipefail
source_dir=$1
build_dir=$2
test_program=$3
prefix=$build_dir/wineprefix-managed-windows
# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
scan_folder="$prefix/drive_c/Program Files/Common Files/VST2"
mkdir -p "$scan_folder"
cp "$4" "$scan_folder/Fenwa.dll"
TARVIK_MANAGED_PROJECT=$(editor_demo_project "$source_dir" "$build_dir" "$prefix" tarvik-managed-demo tarvik-managed-voice)
export TARVIK_MANAGED_PROJECT
fresh_user_prefix_ready "$source_dir" "$prefix"
TARVIK_MANAGED_WINDOWS=1 TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --window-manager \
  --prefix "$prefix" "$test_program" --gtest_filter='ManagedWindowsInProgram.*' --gtest_color=no
