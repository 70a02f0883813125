#!/usr/bin/env bash
# The Mixer pane's meters in Tarvik.exe as a user with a sound card meets
# them: a fresh Wine prefix, a private PulseAudio server whose null sink is
# the audio output, its monitor recorded with parec while the test program
# opens a tone project in the Mixer profile and clicks the editor's Play
# button; the tone strip's peak hold reads the tone's half of full scale,
# and so must the capture. Exits 77 (skipped) when PulseAudio cannot start
# here.
#
#   run_mixer_meters.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-mixer-meters
# shellcheck source=null-sink-program-run.sh
. "$source_dir/tests/program/application/null-sink-program-run.sh"
null_sink_program_start "$source_dir" "$prefix" tarvik_mixer

export TARVIK_MIXER_PLAY=1
null_sink_program_run "$source_dir" "$prefix" tarvik_mixer "$test_program" --gtest_filter='MixerMetersInProgram.*'
# A sine of half of full scale through a track of unit gain: the loudest
# sample is about 16384. The capture's path through the server's resampler
# moves single peaks by several per cent (17553 was heard once under load);
# the strip's exact reading is the test program's picture.
null_sink_expect_peak 15000 18500 "a tone of half of full scale"
exit $status
