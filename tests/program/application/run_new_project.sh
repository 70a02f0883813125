#!/usr/bin/env bash
# A new project made in Tarvik.exe: a fresh Wine prefix whose Documents
# folder is an empty folder of its own, a private PulseAudio server whose
# null sink is the MME output the setup enables, and the test program
# starting the program, posting New Project and clicking "Create project".
# Exits 77 (skipped) when PulseAudio cannot start here.
#
#   run_new_project.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-new-project
# shellcheck source=../../devices/audio/real/private-pulse.sh
. "$source_dir/tests/devices/audio/real/private-pulse.sh"
trap private_pulse_stop EXIT
private_pulse_start tarvik_new_project 48000

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='NewProjectInProgram.*' --gtest_color=no
