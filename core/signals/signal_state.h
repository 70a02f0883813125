#pragma once
// The process-wide state of the signal system, shared by its units.
//
// Lock order: connectionLock before queueLock, never the other way round.
// Neither is held while a listener's Notify runs.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "core/lists/intrusive_list.h"
#include "core/signals/connection.h"
#include "core/signals/signal.h"

struct SignalQueueTag {};

struct SignalState {
  // Guards every signal's listener and source lists, every Connection, the
  // pool and the emission sequence.
  std::mutex connectionLock;
  // Guards the queue and the signals' emission stamps.
  std::mutex queueLock;

  IntrusiveList<Signal, SignalQueueTag> queue;
  std::atomic<bool> empty{true};
  std::uint32_t emissionSequence = 0;

  IntrusiveList<Connection, ConnectionSourcesTag> pool;
  std::size_t recordsAllocated = 0;
  std::size_t recordsPooled = 0;
};

SignalState& Signals() noexcept;
