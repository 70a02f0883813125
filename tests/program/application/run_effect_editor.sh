#!/usr/bin/env bash
# The built-in effect editors in Tarvik.exe: a fresh Wine prefix whose
# plug-in scan folder (Common Files\VST2) holds the three own plug-ins, the
# test program opening a project through the equaliser and driving its
# editor with the X pointer.
#
#   run_effect_editor.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM AMBREL_DLL FENWA_DLL TOLVO_DLL [NAME FILTER]
#
# NAME gives the run a prefix of its own and FILTER its tests (default: the
# plug-in window's).
set -uo pipefail
source_dir=$1 build_dir=$2 test_program=$3
name=${7:-}
filter=${8:-EffectEditorInProgram.*}
prefix=$build_dir/wineprefix-effect-editor${name:+-$name}

# shellcheck source=fresh-user-prefix.sh
. "$source_dir/tests/program/application/fresh-user-prefix.sh"
fresh_user_prefix "$source_dir" "$prefix"
scan_folder="$prefix/drive_c/Program Files/Common Files/VST2"
mkdir -p "$scan_folder"
cp "$4" "$scan_folder/Ambrel.dll"
cp "$5" "$scan_folder/Fenwa.dll"
cp "$6" "$scan_folder/Tolvo.dll"
fresh_user_prefix_ready "$source_dir" "$prefix"
probe=$build_dir/tests/tools/probe/probe.exe
TARVIK_PROBE="Z:${probe//\//\\}" TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" --prefix "$prefix" \
  "$test_program" --gtest_filter="$filter" --gtest_color=no
