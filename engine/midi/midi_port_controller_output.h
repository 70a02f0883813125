#pragma once
// Queues the messages of a MIDI parameter value on a port and keeps the
// channel state the chase relies on: bank selects (controllers 0 and 32)
// and program changes update what the channel was last sent.

#include <cstdint>

#include "engine/midi/midi_controller_encoding.h"

class MidiPortQueue;

// The number of messages queued (a full queue drops them).
std::int32_t QueueMidiControllerOnPort(MidiPortQueue& queue, std::int64_t time, std::uint8_t channel,
                                       const MidiControllerSpec& spec, std::int32_t value);
