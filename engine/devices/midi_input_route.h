#pragma once
// One way live MIDI input of a port reaches a track's device: the channels
// accepted, the transpositions, and the output port queue or hosted device
// node the messages are passed to. The render core builds the routes; the
// MIDI input thread uses them and keeps their held notes and pitch-bent
// flag, so that a route that goes away can silence what it left sounding.

#include <cstdint>

#include "core/refs/object_ref.h"

class StreamBuffer;

struct MidiInputRoute {
  ObjectRef track;
  std::uint16_t channelMask = 0xFFFF;  // bit c: MIDI channel c
  std::int8_t inputTranspose = 0;
  std::int32_t trackTranspose = 0;
  StreamBuffer* deviceNode = nullptr;
  std::int32_t outputPort = -1;  // index of a MIDI output queue, or -1
  std::uint8_t cable = 0;
  std::uint8_t channel = 0;  // the output channel, 0-15
  bool thru = false;
  std::uint64_t heldNotes[2] = {0, 0};
  bool pitchBent = false;

  bool Accepts(std::uint8_t midiChannel) const noexcept { return ((channelMask >> (midiChannel & 15)) & 1u) != 0; }
  bool HoldsSomething() const noexcept { return (heldNotes[0] | heldNotes[1]) != 0 || pitchBent; }
  void SetHeld(std::uint8_t note, bool on) noexcept {
    const std::uint64_t bit = 1ull << (note & 63);
    std::uint64_t& word = heldNotes[(note >> 6) & 1];
    word = on ? word | bit : word & ~bit;
  }
  bool IsHeld(std::uint8_t note) const noexcept { return ((heldNotes[(note >> 6) & 1] >> (note & 63)) & 1u) != 0; }
  // Equal in everything the build sets (the held state aside).
  bool SameRouteAs(const MidiInputRoute& other) const noexcept {
    return track.Get() == other.track.Get() && channelMask == other.channelMask &&
           inputTranspose == other.inputTranspose && trackTranspose == other.trackTranspose &&
           deviceNode == other.deviceNode && outputPort == other.outputPort && cable == other.cable &&
           channel == other.channel && thru == other.thru;
  }
};
