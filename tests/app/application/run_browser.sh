#!/usr/bin/env bash
# Tarvik's Browser page as a user with a sound card meets it: a fresh Wine
# prefix whose Documents folder is an empty folder of its own, the folder
# C:\Browse holding a folder and a sound made by sox (the folder a sound of
# its own), a private PulseAudio server whose null sink is the audio
# output, its monitor recorded with
# parec while the test program opens the Browser page with F7 and auditions
# the sound; the capture must hold it. Exits 77 (skipped) when PulseAudio
# cannot start here.
#
#   run_browser.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-browser
# shellcheck source=../../devices/audio/real/private-pulse.sh
. "$source_dir/tests/devices/audio/real/private-pulse.sh"
# shellcheck source=null-sink-capture.sh
. "$source_dir/tests/app/application/null-sink-capture.sh"
cleanup() {
  null_sink_capture_stop
  private_pulse_stop
}
trap cleanup EXIT
private_pulse_start tarvik_browser 48000

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/app/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
mkdir -p "$prefix/drive_c/Browse/Drums"
sox -n -r 44100 -c 2 -b 16 "$prefix/drive_c/Browse/Beep.wav" synth 20 sine 660 vol 0.5
sox -n -r 44100 -c 1 -b 16 "$prefix/drive_c/Browse/Drums/Kick.wav" synth 1 sine 60 vol 0.5

null_sink_capture_start tarvik_browser "$work/capture.raw"
TARVIK_BROWSER_FOLDER='C:\Browse' TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='BrowserInProgram.*' --gtest_color=no
status=$?
null_sink_capture_stop

# The sound plays at half of full scale: anything near silence means the
# audition played nothing.
peak=$(null_sink_peak "$work/capture.raw")
echo "NOTE: the loudest sample heard on the null sink: $peak of 32767"
if [ "$peak" -lt 1000 ]; then
  echo "FAIL: the null sink heard no audition"
  status=1
fi
exit $status
