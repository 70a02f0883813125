# Sourced by the program runs that play through the null sink of a private
# PulseAudio server: the server started (exits 77 when it cannot start) and
# stopped again when the script exits, a fresh Wine prefix, the test
# program run under the display while the sink's monitor is recorded, and
# the check of the loudest sample heard.
#
#   null_sink_program_start SOURCE_DIR PREFIX SINK
#   null_sink_program_run SOURCE_DIR PREFIX SINK TEST_PROGRAM ARGS...  (sets status)
#   null_sink_expect_peak LOWEST HIGHEST WHAT                          (status 1 outside)
#
# With TARVIK_MANAGED_RUN set the display has openbox and Wine leaves the
# windows to it.

# shellcheck source=../../devices/audio/real/private-pulse.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../devices/audio/real/private-pulse.sh"
# shellcheck source=null-sink-capture.sh
. "$(dirname "${BASH_SOURCE[0]}")/null-sink-capture.sh"
# shellcheck source=fresh-user-prefix.sh
. "$(dirname "${BASH_SOURCE[0]}")/fresh-user-prefix.sh"

status=0

null_sink_program_cleanup() {
  null_sink_capture_stop
  private_pulse_stop
}

null_sink_program_start() {
  trap null_sink_program_cleanup EXIT
  private_pulse_start "$3" 48000
  fresh_user_prefix "$1" "$2"
  fresh_user_prefix_ready "$1" "$2"
}

null_sink_program_run() {
  local source_dir=$1 prefix=$2 sink=$3
  shift 3
  null_sink_capture_start "$sink" "$work/capture.raw"
  local manager=()
  [ -n "${TARVIK_MANAGED_RUN:-}" ] && manager=(--window-manager)
  TARVIK_SCREEN=1600x1000 "$source_dir/tools/wine-display-run" "${manager[@]}" --prefix "$prefix" "$@" --gtest_color=no
  status=$?
  null_sink_capture_stop
}

null_sink_expect_peak() {
  peak=$(null_sink_peak "$work/capture.raw")
  echo "NOTE: the loudest sample heard on the null sink: $peak of 32767"
  if [ "$peak" -lt "$1" ] || [ "$peak" -gt "$2" ]; then
    echo "FAIL: the null sink did not hear $3"
    status=1
  fi
}
