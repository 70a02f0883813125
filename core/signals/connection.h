#pragma once
// The record that joins a listener to a source. Records are pooled: a
// disconnected record goes to the front of the pool and is reused first, so
// connecting allocates only while the pool is empty.

#include <cstddef>

#include "core/lists/intrusive_list.h"
#include "core/signals/signal.h"

struct ConnectionSourcesTag {};
struct ConnectionListenersTag {};

// The source-list node also links a free record into the pool.
struct Connection : ListNode<ConnectionSourcesTag>, ListNode<ConnectionListenersTag> {
  Signal* listener = nullptr;
  Signal* source = nullptr;

  // Records made so far and records waiting in the pool (for diagnostics).
  static std::size_t RecordsAllocated() noexcept;
  static std::size_t RecordsPooled() noexcept;
  // Frees the pooled records; the process services call it at shutdown.
  static void FreePool() noexcept;
};
