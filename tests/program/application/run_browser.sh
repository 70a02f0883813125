#!/usr/bin/env bash
# Tarvik's Browser page as a user with a sound card meets it: a fresh Wine
# prefix whose Documents folder is an empty folder of its own, the folder
# C:\Browse holding a folder and a sound made by sox (the folder a sound of
# its own), a private PulseAudio server whose null sink is the audio
# output, its monitor recorded with
# parec while the test program opens the Browser page with F7 and auditions
# the sound; the capture must hold it. A second run, recorded on its own,
# auditions with "Audition on Focus Track" off, a third the sound in the
# Window menu's Browser window. Exits 77 (skipped) when PulseAudio
# cannot start here.
#
#   run_browser.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-browser
# shellcheck source=null-sink-program-run.sh
. "$source_dir/tests/program/application/null-sink-program-run.sh"
null_sink_program_start "$source_dir" "$prefix" tarvik_browser
mkdir -p "$prefix/drive_c/Browse/Drums"
sox -n -r 44100 -c 2 -b 16 "$prefix/drive_c/Browse/Beep.wav" synth 20 sine 660 vol 0.5
sox -n -r 44100 -c 1 -b 16 "$prefix/drive_c/Browse/Drums/Kick.wav" synth 1 sine 60 vol 0.5

export TARVIK_BROWSER_FOLDER='C:\Browse'
lane_test=BrowserInProgram.OffTheFocusTrackEnterAuditionsTheSoundOnTheFirstAutomationLane
window_test=BrowserInProgram.TheWindowMenusBrowserWindowWorksWithTheMainWindowsProject
null_sink_program_run "$source_dir" "$prefix" tarvik_browser "$test_program" \
  --gtest_filter="BrowserInProgram.*-$lane_test:$window_test"
# The sound plays at half of full scale: anything near silence means the
# audition played nothing.
null_sink_expect_peak 1000 32767 "an audition"
failed=$status
# The audition through the project's first automation lane, recorded on
# its own.
null_sink_program_run "$source_dir" "$prefix" tarvik_browser "$test_program" --gtest_filter="$lane_test"
null_sink_expect_peak 1000 32767 "an audition on the automation lane"
[ "$failed" -eq 0 ] || status=$failed
failed=$status
# The floating Browser window's audition, recorded on its own and last: the
# window it leaves in the layout would open at every later start.
null_sink_program_run "$source_dir" "$prefix" tarvik_browser "$test_program" --gtest_filter="$window_test"
null_sink_expect_peak 1000 32767 "an audition in the Browser window"
[ "$failed" -eq 0 ] || status=$failed
exit $status
