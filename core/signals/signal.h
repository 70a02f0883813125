#pragma once
// Signals: notification nodes embedded in the objects that announce changes.
//
// A signal is both a source and a listener. Emitting a source queues its
// enabled listeners, and theirs, in the process-wide SignalQueue; the GUI
// thread delivers them later in its idle step (SignalQueue::DeliverPending),
// highest priority first and first in, first out within a priority. A signal
// that is already queued is not queued again. A listener of priority 127
// (kImmediate) is delivered at once on the emitting thread instead, before
// the emitting call returns.
//
// Destroying a signal detaches it from its sources, queues its listeners one
// last time, detaches them and takes the signal out of the queue: a destroyed
// signal is never delivered. Connections must form no cycle.
//
// Any thread may connect, disconnect, emit, post and destroy signals. No lock
// is held while Notify runs, so a Notify may do all of that too, to its own
// signal included.

#include <atomic>
#include <cstdint>

#include "core/lists/intrusive_list.h"

struct Connection;
struct SignalQueueTag;
struct ConnectionSourcesTag;
struct ConnectionListenersTag;

class Signal : public ListNode<SignalQueueTag> {
 public:
  static constexpr std::int8_t kImmediate = 127;

  Signal() noexcept = default;
  virtual ~Signal();
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // Called on delivery; does nothing here.
  virtual void Notify() {}

  // Owners set these right after construction. A disabled signal neither
  // emits nor is queued, and propagation stops at it.
  void SetPriority(std::int8_t priority) noexcept { priority_ = priority; }
  std::int8_t Priority() const noexcept { return priority_; }
  void SetEnabled(bool enabled) noexcept { enabled_.store(enabled, std::memory_order_relaxed); }
  bool IsEnabled() const noexcept { return enabled_.load(std::memory_order_relaxed); }

  // Makes this signal a listener of `source`; connecting twice keeps one
  // connection.
  void ConnectTo(Signal& source);
  void DisconnectFrom(Signal& source) noexcept;
  // Disconnects from every source; this signal's own listeners stay.
  void DisconnectFromAll() noexcept;

  // Queues the listeners (and theirs).
  void Emit();
  // Queues this signal itself when it is not queued yet, then its listeners.
  void Post();
  // The first step of destruction: detach from the sources, queue the
  // listeners one last time (whether or not this signal is enabled), then
  // detach them.
  void Close();
  // Takes the signal out of the queue when it is queued there.
  void CancelPending() noexcept;

  bool IsQueued() const noexcept;

 private:
  friend class SignalQueue;
  friend struct SignalEmission;

  IntrusiveList<Connection, ConnectionListenersTag> listeners_;
  IntrusiveList<Connection, ConnectionSourcesTag> sources_;
  std::int8_t priority_ = 0;
  std::atomic<bool> enabled_{true};
  std::uint32_t emissionStamp_ = 0;  // for priority 127 only; queue lock
};

// The usual way a class reacts to another object's signal: it embeds a
// SignalCallback whose function is one of its own static operations and
// connects it to the other object's signal.
class SignalCallback : public Signal {
 public:
  using Function = void (*)(void* owner);

  SignalCallback(void* owner, Function function) noexcept : owner_(owner), function_(function) {}
  ~SignalCallback() override = default;

  void Notify() override;

 private:
  void* owner_;
  Function function_;
};
