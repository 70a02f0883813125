#!/usr/bin/env bash
# A new user's first project in Tarvik.exe: a fresh Wine prefix whose
# plug-in scan folder holds the equaliser, a private PulseAudio server
# whose null sink is the audio output, its monitor recorded while the test
# program makes a project from the New project panel, adds a track, drops
# a tone on it, plays it and puts the equaliser on it from the rack; the
# capture must hold the tone. Exits 77 (skipped) when PulseAudio cannot
# start here. With TARVIK_MANAGED_RUN set it runs under openbox, the
# windows managed, in a prefix of its own.
#
#   run_first_track.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM FENWA_DLL
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-first-track${TARVIK_MANAGED_RUN:+-managed}
# shellcheck source=null-sink-program-run.sh
. "$source_dir/tests/program/application/null-sink-program-run.sh"
null_sink_program_start "$source_dir" "$prefix" tarvik_first_track
mkdir -p "$prefix/drive_c/Plugins"
cp "$4" "$prefix/drive_c/Plugins/Fenwa.dll"

probe=$build_dir/tests/tools/probe/probe.exe
export TARVIK_PROBE="Z:${probe//\//\\}"
null_sink_program_run "$source_dir" "$prefix" tarvik_first_track "$test_program" --gtest_filter='FirstTrackInProgram.*'
# The tone plays at half of full scale through the new track: anything
# near silence means nothing played.
null_sink_expect_peak 1000 32767 "the new track's tone"
exit $status
