# Sourced by the scripts that run the program as a new user: a fresh Wine
# prefix whose Documents folder is an empty folder of its own (not the
# host's home). The servers of the starts that make the prefix have no
# display, and a program started while one lives on would find no graphics
# driver: fresh_user_prefix_ready ends it, so that the test's own start on
# the virtual screen gets a server of its own.
#
#   fresh_user_prefix SOURCE_DIR PREFIX
#   ... more set-up in the prefix ...
#   fresh_user_prefix_ready SOURCE_DIR PREFIX

fresh_user_prefix() {
  local source_dir=$1 prefix=$2
  rm -rf "$prefix"
  "$source_dir/tools/wine-run" --prefix "$prefix" cmd.exe /c exit >/dev/null 2>&1 || true
}

fresh_user_prefix_ready() {
  local source_dir=$1 prefix=$2 documents
  "$source_dir/tools/wine-run" --prefix "$prefix" --stop
  for documents in "$prefix"/drive_c/users/*/Documents; do
    [ "$(basename "$(dirname "$documents")")" = Public ] && continue
    rm -rf "$documents"
    mkdir -p "$documents"
  done
}

# The editor demo project (probe project editor-demo) as BUILD_DIR/NAME.tvk,
# its sound BUILD_DIR/VOICE.wav made with sox (the editor shows its name);
# prints the project's Windows path. With "lane" as the last argument its
# "Volume" parameter track is a lane of "Voice". The sound is made without
# sox's dither, whose noise differs from run to run: the same samples every
# time, so that pictures of its waveform are the same every time.
#
#   editor_demo_project SOURCE_DIR BUILD_DIR PREFIX NAME VOICE [lane]
editor_demo_project() {
  local source_dir=$1 build_dir=$2 prefix=$3 name=$4
  local demo=$build_dir/$name.tvk voice=$build_dir/$5.wav
  sox -D -n -r 44100 -c 2 -b 16 "$voice" synth 4 sine 220 sine 330 tremolo 2 90 vol 0.8
  "$source_dir/tools/wine-run" --prefix "$prefix" "$build_dir/tests/tools/probe/probe.exe" project editor-demo "$demo" \
    "Z:${voice//\//\\}" ${6:+"$6"} >/dev/null
  printf 'Z:%s\n' "${demo//\//\\}"
}
