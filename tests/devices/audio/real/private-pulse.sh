# Sourced by the checks on real wave devices: the private PulseAudio server
# of tools/private-pulse.sh with one null sink. Sets `work` (a fresh folder,
# removed again by private_pulse_stop) and `pulse_pid`; skip() exits 77
# (skipped).
#
#   private_pulse_start SINK RATE

# shellcheck source=../../../../tools/private-pulse.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../../../tools/private-pulse.sh"

skip() { echo "SKIPPED: $*"; exit 77; }

private_pulse_start() {
  private_pulse_try_start "$1" "$2" || skip "$private_pulse_error"
}
