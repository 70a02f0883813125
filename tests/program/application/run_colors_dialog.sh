#!/usr/bin/env bash
# Tarvik's Colors dialog as a new user meets it: a fresh Wine prefix whose
# Documents folder is an empty folder of its own. The test program opens
# Setup > Colors..., types an overall track colour opacity, presses OK and
# reads what the saved setup made of it.
#
#   run_colors_dialog.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-colors

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
TARVIK_COLORS_RUN=1 TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" "$test_program" \
  --gtest_filter='ColorsInProgram.*' --gtest_color=no
