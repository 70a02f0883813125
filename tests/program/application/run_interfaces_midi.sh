#!/usr/bin/env bash
# Tarvik's MIDI set-up as a user with MIDI ports meets it: a fresh Wine
# prefix whose Documents folder is an empty folder of its own, the loopback
# MIDI driver installed in it (it hands audio on to a private PulseAudio
# server), and the test program enabling a port on the Interfaces dialog's
# MIDI I/O page, then importing a hardware definition made by the probe
# into a project through Import Hardware Definition... Exits 77 (skipped)
# when PulseAudio cannot start here.
#
#   run_interfaces_midi.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM DRIVER.drv
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3 driver=$4
prefix=$build_dir/wineprefix-interfaces-midi
# shellcheck source=../../devices/audio/real/private-pulse.sh
. "$source_dir/tests/devices/audio/real/private-pulse.sh"
trap private_pulse_stop EXIT
private_pulse_start tarvik_interfaces_midi 48000

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
"$source_dir/tests/devices/midi/wine_driver/install-loopback-midi" "$source_dir/tools/wine-run" "$prefix" "$driver" ||
  { echo "FAIL: the loopback MIDI driver could not be installed"; exit 1; }
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_INTERFACES_MIDI_RUN=1 TARVIK_SCREEN=1600x1000 \
  "$source_dir/tools/wine-display-run" --prefix "$prefix" "$test_program" \
  --gtest_filter='InterfacesMidiInProgram.*:HardwareImportInProgram.*' --gtest_color=no
