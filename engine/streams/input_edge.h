#pragma once
// One edge of the audio graph: a source node mixed into a channel range of
// its destination. Edges come from a process-wide free list and are never
// freed; an edge goes back only after the cycle that may read it has ended.

#include <atomic>
#include <cstdint>

#include "engine/streams/channel_layout.h"

class StreamBuffer;

struct InputEdge {
  std::atomic<InputEdge*> next{nullptr};
  std::atomic<StreamBuffer*> source{nullptr};
  std::int32_t destinationFirstChannel = 0;
  ChannelLayout destinationLayout = 0;
  std::int32_t sourceFirstChannel = 0;
  ChannelLayout sourceLayout = 0;
  std::uint8_t done = 0;
  // The cycle whose start passes over the source: the thread that renders
  // the source begins it itself (offline branches).
  std::uint32_t deferredCycle = 0;
  // Set while another thread renders the source in this cycle (offline
  // branches): the pull mixes the source only once it is cleared.
  std::atomic<std::uint8_t> rendering{0};
};

// Engine thread (graph building) only; may allocate.
InputEdge* TakeInputEdge();
void ReturnInputEdge(InputEdge* edge) noexcept;
