#pragma once
// What the render core keeps for the metronome: the click sounds at the
// engine's rate, whether a metronome object is set (armed) and the click
// node is on the master node (connected), the MIDI click port and the
// click node itself.

#include <cstdint>
#include <memory>

#include "engine/metronome/metronome_sounds.h"
#include "engine/streams/sample_player_node.h"

struct MetronomeClick {
  MetronomeSounds sounds;
  bool armed = false;
  bool connected = false;
  std::int32_t midiPort = -1;  // -1: no MIDI click port
  std::unique_ptr<SamplePlayerNode> node;
};
