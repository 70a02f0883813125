#pragma once
// What a node needs of the audio engine that runs its cycle, and the
// records one cycle passes down the graph.

#include <cstdint>

#include "engine/streams/channel_layout.h"

struct AudioBlock;
class StreamBuffer;

class EngineCycleControl {
 public:
  virtual ~EngineCycleControl() = default;
  // 0 when not overloaded; higher levels shed more work.
  virtual std::int32_t OverloadLevel() const noexcept = 0;
  // Returns once the running cycle (if any) has ended. Engine thread.
  virtual void WaitCycleEnd() noexcept = 0;
};

struct CycleStart {
  std::uint32_t cycleCounter = 0;
  std::int32_t firstChannel = 0;
  ChannelLayout layout = 0;
};

struct PullRequest {
  EngineCycleControl* engine = nullptr;
  StreamBuffer* destinationNode = nullptr;  // null: plain copy or add
  std::int32_t destinationFirstChannel = 0;
  ChannelLayout destinationLayout = 0;
  std::int32_t sourceFirstChannel = 0;
  ChannelLayout sourceLayout = 0;
  AudioBlock* destination = nullptr;
};
