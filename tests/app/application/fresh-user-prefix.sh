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
