#!/usr/bin/env bash
# Tarvik's Sound Event Properties as a user meets it: a fresh Wine prefix whose
# Documents folder is an empty folder of its own, the test program opening
# a project, clicking a sound event's box with the X pointer, pressing
# Shift+Return and editing the dialog; probe reads the saved project.
#
#   run_sound_event_dialog.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-sound-event

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='SoundEventDialogInProgram.*' --gtest_color=no
