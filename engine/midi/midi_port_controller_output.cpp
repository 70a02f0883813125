/*
 * Encodes one parameter value, pushes its messages in order, all at the same time stamp, and
 * records them in the channel state. The encoder updates the state's rpn and nrpn through
 * references, the loop its bank and program.
 */
#include "engine/midi/midi_port_controller_output.h"

#include "engine/midi/midi_port_queue.h"

std::int32_t QueueMidiControllerOnPort(MidiPortQueue& queue, std::int64_t time, std::uint8_t channel,
                                       const MidiControllerSpec& spec, std::int32_t value,
                                       MidiPortMessageHook beforeEach) {
  MidiPortChannelState& state = queue.Channel(channel);
  const MidiControllerMessages out = EncodeMidiController(spec, value, channel, state.rpn, state.nrpn);
  for (std::int32_t i = 0; i < out.count; ++i) {
    const MidiControllerMessage& m = out.messages[std::size_t(i)];
    const std::uint8_t kind = m.status & 0xF0;
    if (beforeEach.call != nullptr) beforeEach.call(beforeEach.context);
    if (m.length == 2) {
      queue.PushShortMessage(time, channel, kind, m.data1);
    } else {
      queue.PushMessage(time, channel, kind, m.data1, m.data2);
    }
    // A bank select is only noted here. It becomes the channel's bank with the next program
    // change, as on the device: controller 0 set to 5 leaves bankMsb unchanged until then.
    if (kind == 0xB0 && m.data1 == 0) state.controller0 = m.data2;
    if (kind == 0xB0 && m.data1 == 32) state.controller32 = m.data2;
    if (kind == 0xC0) {
      state.program = m.data1;
      state.bankMsb = state.controller0;
      state.bankLsb = state.controller32;
    }
  }
  return out.count;
}
