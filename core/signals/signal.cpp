#include "core/signals/signal.h"

#include "core/signals/signal_queue.h"
#include "core/signals/signal_state.h"

using ListenerList = IntrusiveList<Connection, ConnectionListenersTag>;
using SourceList = IntrusiveList<Connection, ConnectionSourcesTag>;
using QueueList = IntrusiveList<Signal, SignalQueueTag>;

// One emitting operation (emit, post or close), run with the connection lock
// held. The queue lock is taken when the first signal may need queueing and
// kept until the operation ends.
struct SignalEmission {
  explicit SignalEmission(SignalState& s) : state(s), queueHold(s.queueLock, std::defer_lock) {
    sequence = ++state.emissionSequence;
  }

  void HoldQueue() {
    if (!queueHold.owns_lock()) queueHold.lock();
  }

  // Queues the signal unless it is queued already.
  void Enqueue(Signal& signal) {
    HoldQueue();
    if (QueueList::IsLinked(&signal)) return;
    // Walk back over the lower priorities; equal priorities keep their order.
    Signal* before = nullptr;
    for (Signal* queued = state.queue.Last(); queued != nullptr && queued->priority_ < signal.priority_;
         queued = state.queue.Previous(queued)) {
      before = queued;
    }
    state.queue.Insert(&signal, before);
    state.empty.store(false, std::memory_order_relaxed);
    if (signal.priority_ == Signal::kImmediate) {
      signal.emissionStamp_ = sequence;
      immediateDue = true;
    }
  }

  // The most recently connected listener is visited first. A listener that
  // is already queued still passes the emission on to its own listeners.
  void QueueListeners(const Signal& source) {
    for (Connection* connection = source.listeners_.First(); connection != nullptr;
         connection = source.listeners_.Next(connection)) {
      Signal& listener = *connection->listener;
      if (!listener.IsEnabled()) continue;
      Enqueue(listener);
      QueueListeners(listener);
    }
  }

  // Runs the steps of one emitting operation under the connection lock, then
  // delivers what they queued for immediate delivery, with no lock held.
  template <class Steps>
  static void Run(Steps steps) {
    SignalState& state = Signals();
    bool immediateDue = false;
    std::uint32_t sequence = 0;
    {
      std::lock_guard<std::mutex> lock(state.connectionLock);
      SignalEmission emission(state);
      steps(emission);
      if (emission.queueHold.owns_lock()) emission.queueHold.unlock();
      immediateDue = emission.immediateDue;
      sequence = emission.sequence;
    }
    if (immediateDue) SignalQueue::DeliverImmediate(sequence);
  }

  SignalState& state;
  std::unique_lock<std::mutex> queueHold;
  std::uint32_t sequence = 0;
  bool immediateDue = false;
};

namespace {

// Connection lock held.
void Recycle(SignalState& state, Connection* record) noexcept {
  SourceList::Unlink(record);
  ListenerList::Unlink(record);
  record->listener = nullptr;
  record->source = nullptr;
  state.pool.PushFront(record);
  ++state.recordsPooled;
}

// Connection lock held.
Connection* TakeRecord(SignalState& state) {
  if (Connection* record = state.pool.First()) {
    SourceList::Unlink(record);
    --state.recordsPooled;
    return record;
  }
  ++state.recordsAllocated;
  return new Connection;
}

}  // namespace

Signal::~Signal() {
  Close();
  CancelPending();
}

void Signal::ConnectTo(Signal& source) {
  if (&source == this) return;  // a signal listening to itself would be a cycle
  SignalState& state = Signals();
  std::lock_guard<std::mutex> lock(state.connectionLock);
  for (Connection* connection = sources_.First(); connection != nullptr; connection = sources_.Next(connection)) {
    if (connection->source == &source) return;
  }
  Connection* record = TakeRecord(state);
  record->listener = this;
  record->source = &source;
  sources_.PushFront(record);
  source.listeners_.PushFront(record);
}

void Signal::DisconnectFrom(Signal& source) noexcept {
  SignalState& state = Signals();
  std::lock_guard<std::mutex> lock(state.connectionLock);
  for (Connection* connection = sources_.First(); connection != nullptr; connection = sources_.Next(connection)) {
    if (connection->source == &source) {
      Recycle(state, connection);
      return;
    }
  }
}

void Signal::DisconnectFromAll() noexcept {
  SignalState& state = Signals();
  std::lock_guard<std::mutex> lock(state.connectionLock);
  while (Connection* connection = sources_.First()) Recycle(state, connection);
}

void Signal::Emit() {
  if (!IsEnabled()) return;
  SignalEmission::Run([this](SignalEmission& emission) { emission.QueueListeners(*this); });
}

void Signal::Post() {
  if (!IsEnabled()) return;
  SignalEmission::Run([this](SignalEmission& emission) {
    emission.Enqueue(*this);
    emission.QueueListeners(*this);
  });
}

void Signal::Close() {
  SignalEmission::Run([this](SignalEmission& emission) {
    SignalState& state = emission.state;
    while (Connection* connection = sources_.First()) Recycle(state, connection);
    emission.QueueListeners(*this);
    while (Connection* connection = listeners_.First()) Recycle(state, connection);
  });
}

void Signal::CancelPending() noexcept {
  // Checked under the lock: the GUI thread may be taking the signal out of
  // the queue at this moment.
  SignalState& state = Signals();
  std::lock_guard<std::mutex> lock(state.queueLock);
  if (!QueueList::IsLinked(this)) return;
  QueueList::Unlink(this);
  if (state.queue.IsEmpty()) state.empty.store(true, std::memory_order_relaxed);
}

bool Signal::IsQueued() const noexcept {
  SignalState& state = Signals();
  std::lock_guard<std::mutex> lock(state.queueLock);
  return QueueList::IsLinked(this);
}

void SignalCallback::Notify() {
  if (function_ != nullptr) function_(owner_);
}
