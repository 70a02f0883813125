# Sourced by the program runs that listen to the private PulseAudio
# server's null sink (private-pulse.sh): its monitor recorded with parec
# while the program plays, and the loudest sample of the recording.
#
#   null_sink_capture_start SINK FILE   (sets null_sink_capture_pid)
#   null_sink_capture_stop
#   null_sink_peak FILE                 (prints 0..32767)

null_sink_capture_pid=

null_sink_capture_start() {
  parec -d "$1.monitor" --format=s16le --rate=48000 --channels=1 --latency-msec=20 > "$2" &
  null_sink_capture_pid=$!
}

null_sink_capture_stop() {
  [ -n "$null_sink_capture_pid" ] || return 0
  kill "$null_sink_capture_pid" 2>/dev/null
  wait "$null_sink_capture_pid" 2>/dev/null
  null_sink_capture_pid=
}

null_sink_peak() {
  python3 -c '
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read()[: (1 << 26) & ~1])
print(max((abs(s) for s in samples), default=0))' "$1"
}
