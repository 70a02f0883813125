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
# shellcheck source=../../devices/audio/real/private-pulse.sh
. "$source_dir/tests/devices/audio/real/private-pulse.sh"
# shellcheck source=null-sink-capture.sh
. "$source_dir/tests/app/application/null-sink-capture.sh"
cleanup() {
  null_sink_capture_stop
  private_pulse_stop
}
trap cleanup EXIT
private_pulse_start tarvik_mixer 48000

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/app/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"

null_sink_capture_start tarvik_mixer "$work/capture.raw"
TARVIK_MIXER_PLAY=1 TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" "$test_program" \
  --gtest_filter='MixerMetersInProgram.*' --gtest_color=no
status=$?
null_sink_capture_stop

# A sine of half of full scale through a track of unit gain: the loudest
# sample is about 16384.
peak=$(null_sink_peak "$work/capture.raw")
echo "NOTE: the loudest sample heard on the null sink: $peak of 32767"
if [ "$peak" -lt 15700 ] || [ "$peak" -gt 17100 ]; then
  echo "FAIL: the null sink did not hear a tone of half of full scale"
  status=1
fi
exit $status
