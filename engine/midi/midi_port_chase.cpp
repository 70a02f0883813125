/*
 * Decides whether a preset's program or device mode must be sent and queues it if so. All state
 * lives in the MidiPortQueue. ChaseDeviceModeOnPort places its own time, while ChaseProgramOnPort
 * expects one from PlaceChase. The two chases undo each other's record: a mode SysEx makes the
 * channels forget what they were sent, and a queued program change clears the device mode.
 */
#include "engine/midi/midi_port_chase.h"

#include <algorithm>

#include "engine/midi/midi_port_queue.h"

namespace {

constexpr std::int32_t kProgramBankMsb = 3;
constexpr std::int32_t kProgramBankLsb = 4;
constexpr std::int32_t kProgramBankBoth = 5;
constexpr std::uint8_t kResetAllControllers = 121;

}  // namespace

MidiProgramRequest MidiProgramRequest::FromPreset(std::int32_t kind, std::int32_t programWord) noexcept {
  MidiProgramRequest request;
  request.program = std::uint8_t(programWord & 0x7F);
  // The kind picks the bank bytes: word 16645 (1 << 14 | 2 << 7 | 5) gives program 5, MSB 1 and
  // LSB 2 for kind 5, no LSB for kind 3, and no bank for kind 2.
  if (kind == kProgramBankMsb || kind == kProgramBankBoth) request.bankMsb = std::uint8_t((programWord >> 14) & 0x7F);
  if (kind == kProgramBankLsb || kind == kProgramBankBoth) request.bankLsb = std::uint8_t((programWord >> 7) & 0x7F);
  return request;
}

std::int64_t PlaceChase(MidiPortQueue& queue, std::uint8_t channel, std::int64_t time) {
  // A request at 2000000 is placed at 1500000, one at 300000 at 0 instead of a negative time.
  std::int64_t placed = time > kChaseLeadMicros ? time - kChaseLeadMicros : 0;
  placed = std::max(placed, queue.quietUntil);
  MidiPortChannelState& state = queue.Channel(channel);
  // The latest time never moves back, so a chase cannot land ahead of an earlier one on its
  // channel.
  state.latestTime = std::max(state.latestTime, placed);
  return state.latestTime;
}

bool IsDeviceModeCurrent(const MidiPortQueue& queue, std::int32_t presetId, std::int32_t changeStamp) noexcept {
  // The same preset with another change stamp counts as a new mode and is sent again.
  return queue.deviceMode != 0 && queue.deviceModePresetId == presetId && queue.deviceModeChangeStamp == changeStamp;
}

bool ChaseDeviceModeOnPort(MidiPortQueue& queue, std::uint8_t channel, std::int64_t time,
                           const MidiDeviceModeRequest& mode) {
  // Placed before the checks, so the channel's latest time moves even when nothing is queued.
  const std::int64_t placed = PlaceChase(queue, channel, time);
  if (mode.bytes == nullptr || mode.length == 0) return false;
  if (IsDeviceModeCurrent(queue, mode.presetId, mode.changeStamp)) return false;
  queue.deviceModePresetId = mode.presetId;
  queue.deviceModeChangeStamp = mode.changeStamp;
  for (std::uint8_t c = 0; c < MidiPortQueue::kChannels; ++c) queue.Channel(c).Forget();
  queue.PushSysEx(placed, mode.bytes, std::int64_t(mode.length));
  // Set after the push, which clears it when the message is also a device
  // reset: the port is in this mode all the same.
  queue.deviceMode = 1;
  return true;
}

bool ChaseProgramOnPort(MidiPortQueue& queue, std::uint8_t channel, std::int64_t placedTime,
                        const MidiProgramRequest& request) {
  const MidiPortChannelState& state = queue.Channel(channel);
  // A bank byte the preset lacks matches whatever the channel has.
  const bool msbMatches = request.bankMsb == kNoMidiValue || state.bankMsb == request.bankMsb;
  const bool lsbMatches = request.bankLsb == kNoMidiValue || state.bankLsb == request.bankLsb;
  if (state.program == request.program && msbMatches && lsbMatches) return false;
  // From here the port no longer counts as being in its mode, so the next chase for that same mode
  // sends the SysEx again.
  queue.deviceMode = 0;
  queue.QueueProgramChange(channel, placedTime, request.program, request.bankMsb, request.bankLsb);
  queue.PushMessage(placedTime + 1, channel, 0xB0, kResetAllControllers, 0);
  return true;
}
