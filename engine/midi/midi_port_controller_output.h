#pragma once
// Queues the messages of a MIDI parameter value on a port and keeps the
// channel state the chase relies on: bank selects (controllers 0 and 32)
// and program changes update what the channel was last sent.

#include <cstdint>

#include "engine/midi/midi_controller_encoding.h"

class MidiPortQueue;

// Called before each message is pushed (the render core remembers the
// queue slot for the player that sent it).
struct MidiPortMessageHook {
  void* context = nullptr;
  void (*call)(void* context) = nullptr;
};

// The number of messages (a full queue drops them).
std::int32_t QueueMidiControllerOnPort(MidiPortQueue& queue, std::int64_t time, std::uint8_t channel,
                                       const MidiControllerSpec& spec, std::int32_t value,
                                       MidiPortMessageHook beforeEach = {});
