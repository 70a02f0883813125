# Sourced by the checks on real wave devices: a private PulseAudio server
# with one null sink (its own runtime folder, no system configuration, never
# the user's server). Sets `work` (a fresh folder, removed again by
# private_pulse_stop) and `pulse_pid`; skip() exits 77 (skipped).
#
#   private_pulse_start SINK RATE

skip() { echo "SKIPPED: $*"; exit 77; }

private_pulse_start() {
  local sink=$1 rate=$2
  command -v pulseaudio >/dev/null || skip "pulseaudio is not installed"
  command -v parec >/dev/null || skip "parec (pulseaudio-utils) is not installed"
  work=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-pulse.XXXXXX")
  mkdir -p "$work/xdg" "$work/runtime" "$work/state" "$work/home"
  chmod 700 "$work/xdg" "$work/runtime"
  export XDG_RUNTIME_DIR=$work/xdg PULSE_RUNTIME_PATH=$work/runtime PULSE_STATE_PATH=$work/state
  export PULSE_SERVER=unix:$work/native
  # Clients never start or look for another server.
  printf 'autospawn = no\n' > "$work/client.conf"
  export PULSE_CLIENTCONFIG=$work/client.conf
  HOME=$work/home pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    -F /dev/null \
    -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" \
    -L "module-null-sink sink_name=$sink rate=$rate channels=2" \
    --log-target=file:"$work/pulse.log" </dev/null &
  pulse_pid=$!
  for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && break
    kill -0 "$pulse_pid" 2>/dev/null || break
    sleep 0.1
  done
  pactl info >/dev/null 2>&1 || skip "PulseAudio could not start: $(tail -n 3 "$work/pulse.log" 2>/dev/null | tr '\n' ' ')"
}

private_pulse_stop() {
  [ -n "${pulse_pid:-}" ] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null
  pulse_pid=
  [ -n "${work:-}" ] && rm -rf "$work"
}
