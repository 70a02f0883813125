#pragma once
// What an offline render asks of its surroundings: the hosted plug-ins
// switched off and on around the render (the instance library), and
// whoever follows the render core it makes, cycle by cycle.

#include <cstdint>

class RenderCore;

class OfflineInstanceReset {
 public:
  virtual ~OfflineInstanceReset() = default;
  // Every hosted instance is to be reset; the reset happens in ResetAll,
  // after one more audio cycle.
  virtual void MarkAllForReset() = 0;
  virtual void ResetAll() = 0;
};

class OfflineRenderWatch {
 public:
  virtual ~OfflineRenderWatch() = default;
  // The offline core is open and built, before its first cycle (a
  // recording capture or a tap on its master can be attached here).
  virtual void OnCoreReady(RenderCore& core) {}
  // The player started at that engine time; the render runs to `endTime`.
  virtual void OnStart(RenderCore& core, std::int64_t startTime, std::int64_t endTime) {}
  // After each audio cycle of the render proper, with its frames.
  virtual void OnCycle(RenderCore& core, std::int32_t frames) {}
  // After each chunk: the cycles it ran and the progress reached.
  virtual void OnChunk(std::int64_t cycles, float progress) {}
  // The core is about to close.
  virtual void OnCoreClosing(RenderCore& core) {}
};
