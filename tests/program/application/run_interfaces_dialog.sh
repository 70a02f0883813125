#!/usr/bin/env bash
# Tarvik's setup dialogs as a user with a sound card meets them: a fresh
# Wine prefix whose Documents folder is an empty folder of its own and a
# private PulseAudio server whose null sink is a wave output. The test
# program picks it in the Interfaces dialog, reorders the favourite folders
# in the Favorite Folders dialog, and reads what the engine and the saved
# setup made of it. Exits 77 (skipped) when PulseAudio cannot start here.
#
#   run_interfaces_dialog.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-interfaces
# shellcheck source=../../devices/audio/real/private-pulse.sh
. "$source_dir/tests/devices/audio/real/private-pulse.sh"
trap private_pulse_stop EXIT
private_pulse_start tarvik_interfaces 48000

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
TARVIK_INTERFACES_RUN=1 TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" "$test_program" \
  --gtest_filter='InterfacesInProgram.*:FavoriteFoldersInProgram.*' --gtest_color=no
