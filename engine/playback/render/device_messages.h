#pragma once
// The timing and posting of MIDI messages for a hosted device's port.

#include <cstdint>

#include "engine/messages/engine_message.h"

class EventPlayer;
class StreamBuffer;

// The device sample time of an engine time at the device's rate: counted
// from the player's origin and origin sample, or from 0 without a player.
std::int64_t DeviceSampleTime(std::int32_t rate, std::int64_t time, const EventPlayer* player) noexcept;

// Fills a message from the pool (its sample time set) with MIDI bytes and
// posts it to the node; the message id (0 when the node has no queue).
std::uint32_t PostDeviceMidi(StreamBuffer& node, EngineMessage& message, MidiMessageBytes bytes, const void* owner);
