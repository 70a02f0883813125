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
# shellcheck source=../../devices/audio/real/private-pulse.sh
. "$source_dir/tests/devices/audio/real/private-pulse.sh"
# shellcheck source=null-sink-capture.sh
. "$source_dir/tests/app/application/null-sink-capture.sh"
cleanup() {
  null_sink_capture_stop
  private_pulse_stop
}
trap cleanup EXIT
private_pulse_start tarvik_toolbar 48000

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/app/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"

null_sink_capture_start tarvik_toolbar "$work/capture.raw"
TARVIK_TOOLBAR_PLAY=1 TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" "$test_program" \
  --gtest_filter='ToolbarInProgram.*' --gtest_color=no
status=$?
null_sink_capture_stop

# The tone plays at half of full scale into a track of unit gain: anything
# near silence means nothing played.
peak=$(null_sink_peak "$work/capture.raw")
echo "NOTE: the loudest sample heard on the null sink: $peak of 32767"
if [ "$peak" -lt 1000 ]; then
  echo "FAIL: the null sink heard no tone"
  status=1
fi
exit $status
