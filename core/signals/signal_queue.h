#pragma once
// The process-wide queue of signals waiting for delivery on the GUI thread.
//
// Kept sorted by priority, highest first, and in arrival order within a
// priority. The empty flag lets the idle step return without taking a lock.

#include <atomic>
#include <cstdint>

// While this is 0 the idle step delivers nothing (GUI code clears it around
// a forced synchronous repaint).
extern std::atomic<std::uint8_t> SignalQueueGate;

class SignalQueue {
 public:
  // The idle step, on the GUI thread only: emits the raised deferred
  // signals, then delivers every queued signal of an ordinary priority,
  // including those queued while it runs.
  static void DeliverPending();

  // Delivers the queued priority-127 signals stamped with `sequence`; emit,
  // post and close call it on their own thread.
  static void DeliverImmediate(std::uint32_t sequence);

  // Sets the empty flag when nothing is queued (process start-up).
  static void MarkEmpty() noexcept;

  static bool IsEmpty() noexcept;
};
