#!/usr/bin/env bash
# Tarvik driven by a Mackie-protocol surface, as a user with one meets it:
# a fresh Wine prefix whose Documents folder is an empty folder of its own,
# the loopback MIDI driver installed in it, a private PulseAudio server for
# the audio output, and the test program playing the surface's part on the
# loopback cables while it starts and closes the program. Exits 77
# (skipped) when PulseAudio cannot start here.
#
#   run_surface_link.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM DRIVER.drv
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3 driver=$4
prefix=$build_dir/wineprefix-surface-link
# shellcheck source=../../devices/audio/real/private-pulse.sh
. "$source_dir/tests/devices/audio/real/private-pulse.sh"
trap private_pulse_stop EXIT
private_pulse_start tarvik_surface 48000

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
"$source_dir/tests/devices/midi/wine_driver/install-loopback-midi" "$source_dir/tools/wine-run" "$prefix" "$driver" ||
  { echo "FAIL: the loopback MIDI driver could not be installed"; exit 1; }
fresh_user_prefix_ready "$source_dir" "$prefix"
TARVIK_SURFACE_RUN=1 TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" "$test_program" \
  --gtest_filter='SurfaceInProgram.*' --gtest_color=no
