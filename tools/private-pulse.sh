# Sourced: a private PulseAudio server with one null sink, in a runtime
# folder of its own, with no system configuration, never the user's server.
# tools/run starts one when no sound server answers; the checks on real
# wave devices run against one.
#
#   private_pulse_try_start SINK RATE   0 when the server answers; else 1
#                                       with the reason in private_pulse_error
#   private_pulse_stop                  ends it and removes its folder
#
# While it runs, `work` is its folder and `pulse_pid` its process, and
# PULSE_SERVER and the client settings in the environment lead every client
# (Wine's too) to it.

# Whether a sound server answers the environment's clients now.
sound_server_answers() {
  command -v pactl >/dev/null && timeout 5 pactl info >/dev/null 2>&1
}

private_pulse_try_start() {
  local sink=$1 rate=$2
  private_pulse_error=
  command -v pulseaudio >/dev/null || { private_pulse_error="pulseaudio is not installed"; return 1; }
  command -v parec >/dev/null || { private_pulse_error="parec (pulseaudio-utils) is not installed"; return 1; }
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
  pactl info >/dev/null 2>&1 && return 0
  private_pulse_error="PulseAudio could not start: $(tail -n 3 "$work/pulse.log" 2>/dev/null | tr '\n' ' ')"
  return 1
}

private_pulse_stop() {
  [ -n "${pulse_pid:-}" ] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null
  pulse_pid=
  [ -n "${work:-}" ] && rm -rf "$work"
  work=
}
