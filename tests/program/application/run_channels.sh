#!/usr/bin/env bash
# The Channels pane in Tarvik.exe: a fresh Wine prefix whose Documents
# folder is an empty folder of its own, the editor demo project (its sound
# made with sox) and the test program drawing into the sound.
#
#   run_channels.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -euo pipefail
source_dir=$1
build_dir=$2
test_program=$3
prefix=$build_dir/wineprefix-channels
# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
fresh_user_prefix_ready "$source_dir" "$prefix"
project=$(editor_demo_project "$source_dir" "$build_dir" "$prefix" tarvik-channels-demo tarvik-channels-voice)
wave=$build_dir/tarvik-channels-voice.wav
TARVIK_CHANNELS_PROJECT=$project TARVIK_CHANNELS_WAVE="Z:${wave//\//\\}" TARVIK_SCREEN=1600x1000 \
  "$source_dir/tools/wine-display-run" --prefix "$prefix" "$test_program" \
  --gtest_filter='ChannelsInProgram.*' --gtest_color=no
