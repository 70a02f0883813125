#!/usr/bin/env bash
# The loopback MIDI driver through the system's WinMM calls: a fresh Wine
# prefix with the driver installed, the driver's tests of the MIDI device
# program run in it.
#
#   run_loopback_driver.sh SOURCE_DIR PREFIX DRIVER.drv TEST_PROGRAM
set -euo pipefail
source_dir=$1 prefix=$2 driver=$3 test_program=$4
rm -rf "$prefix"
"$source_dir/tests/devices/midi/wine_driver/install-loopback-midi" "$source_dir/tools/wine-run" "$prefix" "$driver"
TARVIK_LOOPBACK_MIDI=1 "$source_dir/tools/wine-run" --prefix "$prefix" "$test_program" \
  --gtest_filter='LoopbackMidiDriver*' --gtest_color=no
