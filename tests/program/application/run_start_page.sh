#!/usr/bin/env bash
# The Start page in Tarvik.exe: a fresh Wine prefix whose project root holds
# projects made by the probe with pictures made by ImageMagick, and the
# test program comparing the page with its reference and opening a project
# by a click on its tile.
#
#   run_start_page.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
prefix=$build_dir/wineprefix-start-page
# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
root=$prefix/drive_c/Projects
# Demo alone in its folder (shown inline in the root's section), two songs
# in Band (a section of their own), each folder with one picture.
mkdir -p "$root/Demo" "$root/Band"
for project in 'Demo\Demo' 'Band\Song1' 'Band\Song2'; do
  "$source_dir/tools/wine-run" --prefix "$prefix" "$probe" project demo "C:\\Projects\\$project.tvk" >/dev/null || exit 1
done
convert -size 320x200 gradient:'#3060c0-#80d0ff' "$root/Demo/cover.png" || exit 1
convert -size 320x200 -define gradient:angle=90 gradient:'#c04020-#ffd060' "$root/Band/band.png" || exit 1
# The wallpaper behind the tiles, narrower than the page: tiled across it.
convert -size 600x600 radial-gradient:'#9a9a9a-#6a6a6a' "$prefix/drive_c/wallpaper.png" || exit 1
fresh_user_prefix_ready "$source_dir" "$prefix"
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter='StartPageInProgram.*' --gtest_color=no
