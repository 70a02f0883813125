#pragma once
// A node's inbox of engine messages: many producers, one consumer.
//
// Producers push with one atomic exchange of the head; the consumer (the
// audio cycle) pops from the tail with a stub record and never blocks: a
// producer caught between its exchange and its link makes the consumer stop
// for this cycle and pick the rest up on the next one. Drained messages are
// kept in two time-sorted lists until they are applied.

#include <atomic>

#include "engine/messages/engine_message.h"

class alignas(64) MpscQueue {
 public:
  MpscQueue() noexcept;
  ~MpscQueue();
  MpscQueue(const MpscQueue&) = delete;
  MpscQueue& operator=(const MpscQueue&) = delete;

  // Any thread. The message's owner, id and state are already set.
  void Push(EngineMessage* message) noexcept;

  // Consumer: moves every posted message into its list (see the .cpp).
  void Drain() noexcept;

  // Consumer (or the owner once no cycle runs): frees every message still
  // queued or listed.
  void ReleaseAll() noexcept;

  // Levels, gains and pans in time order.
  EngineMessageList& Automation() noexcept { return automation_; }
  // Parameter values and MIDI messages in time order.
  EngineMessageList& Events() noexcept { return events_; }

 private:
  EngineMessage* Pop() noexcept;
  void InsertAutomation(EngineMessage* message) noexcept;
  void InsertParameter(EngineMessage* message) noexcept;
  void InsertMidi(EngineMessage* message) noexcept;

  // The consumer's fields first: the cycle's look at an empty queue (the
  // tail, the stub's link) and at the automation list stays in the first
  // cache line; producers write the head, further on.
  EngineMessage* tail_;
  EngineMessageList automation_;
  EngineMessage stub_;
  std::atomic<EngineMessage*> head_;
  EngineMessageList events_;
};
