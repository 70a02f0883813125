#!/usr/bin/env bash
# Tarvik as a new user meets it: a fresh Wine prefix whose Documents folder
# is an empty folder of its own (not the host's home), the program started,
# the first-run question answered, the main window shown, photographed and
# closed through WM_CLOSE, then started and closed three times more; then
# in a second fresh prefix, driven with the X pointer through its Window menu;
# then so again in a third, under openbox with its windows managed, as a
# user runs it with tools/run; and in a fourth on a project of one
# sequence, whose note editor it photographs.
#
#   run_new_user.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -euo pipefail
source_dir=$1
build_dir=$2
test_program=$3
prefix=$build_dir/wineprefix-new-user
# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
# A project of one arrangement with MIDI, sound and parameter tracks for
# Open Project, by its Windows path; its sound is made with sox.
TARVIK_NEW_USER_PROJECT=$(editor_demo_project "$source_dir" "$build_dir" "$prefix" tarvik-new-user-demo tarvik-new-user-voice)
export TARVIK_NEW_USER_PROJECT
export TARVIK_NEW_USER_SCREENSHOT=$build_dir/tarvik-new-user.png
export TARVIK_NEW_USER_BMP=$build_dir/tarvik-new-user.bmp
status=0
TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" "$test_program" \
  --gtest_filter='NewUser.*' --gtest_color=no || status=1
click_prefix=$build_dir/wineprefix-menu-click
fresh_user_prefix "$source_dir" "$click_prefix"
fresh_user_prefix_ready "$source_dir" "$click_prefix"
TARVIK_MENU_CLICK=1 TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$click_prefix" "$test_program" \
  --gtest_filter='ProgramMenuClick.*' --gtest_color=no || status=1
managed_prefix=$build_dir/wineprefix-menu-managed
fresh_user_prefix "$source_dir" "$managed_prefix"
fresh_user_prefix_ready "$source_dir" "$managed_prefix"
TARVIK_WINDOW_MANAGER=1 TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --window-manager \
  --prefix "$managed_prefix" "$test_program" --gtest_filter='ProgramMenuUnderWindowManager.*' --gtest_color=no \
  || status=1
if [ -f "$TARVIK_NEW_USER_BMP" ] && command -v convert >/dev/null; then
  convert "$TARVIK_NEW_USER_BMP" "$TARVIK_NEW_USER_SCREENSHOT" && rm -f "$TARVIK_NEW_USER_BMP"
fi
exit $status
