#include "core/signals/connection.h"

#include "core/signals/signal_state.h"

std::size_t Connection::RecordsAllocated() noexcept {
  std::lock_guard<std::mutex> lock(Signals().connectionLock);
  return Signals().recordsAllocated;
}

std::size_t Connection::RecordsPooled() noexcept {
  std::lock_guard<std::mutex> lock(Signals().connectionLock);
  return Signals().recordsPooled;
}

void Connection::FreePool() noexcept {
  SignalState& state = Signals();
  std::lock_guard<std::mutex> lock(state.connectionLock);
  while (Connection* record = state.pool.First()) {
    IntrusiveList<Connection, ConnectionSourcesTag>::Unlink(record);
    delete record;
    --state.recordsAllocated;
  }
  state.recordsPooled = 0;
}
