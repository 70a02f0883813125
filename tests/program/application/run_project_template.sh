#!/usr/bin/env bash
# A project template saved in Tarvik.exe and a new project made from it: a
# fresh Wine prefix whose Documents folder is an empty folder of its own, a
# private PulseAudio server whose null sink is the audio output, its
# monitor recorded while the test program saves a tone project as a
# template, creates a project from it on the New project panel and plays
# that; the capture must hold the tone. Exits 77 (skipped) when PulseAudio
# cannot start here.
#
#   run_project_template.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-project-template
# shellcheck source=null-sink-program-run.sh
. "$source_dir/tests/program/application/null-sink-program-run.sh"
null_sink_program_start "$source_dir" "$prefix" tarvik_project_template

probe=$build_dir/tests/tools/probe/probe.exe
export TARVIK_PROBE="Z:${probe//\//\\}"
null_sink_program_run "$source_dir" "$prefix" tarvik_project_template "$test_program" \
  --gtest_filter='ProjectTemplateInProgram.*'
# The tone plays at half of full scale into a track of unit gain: anything
# near silence means the new project lost the template's sound.
null_sink_expect_peak 1000 32767 "the template's tone in the new project"
exit $status
