#!/usr/bin/env bash
# Tarvik's transport toolbar as a user with a sound card meets it: a fresh
# Wine prefix whose Documents folder is an empty folder of its own, a
# private PulseAudio server whose null sink is the audio output, its
# monitor recorded with parec while the test program opens a project that
# plays a tone and clicks the editor's Play and Stop buttons with the X
# pointer; the capture must hold the tone. Exits 77 (skipped) when
# PulseAudio cannot start here.
#
#   run_toolbar_play.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-toolbar-play
# shellcheck source=null-sink-program-run.sh
. "$source_dir/tests/program/application/null-sink-program-run.sh"
null_sink_program_start "$source_dir" "$prefix" tarvik_toolbar

export TARVIK_TOOLBAR_PLAY=1
null_sink_program_run "$source_dir" "$prefix" tarvik_toolbar "$test_program" --gtest_filter='ToolbarInProgram.*'
# The tone plays at half of full scale into a track of unit gain: anything
# near silence means nothing played.
null_sink_expect_peak 1000 32767 "the tone"
exit $status
