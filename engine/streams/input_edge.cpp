#include "engine/streams/input_edge.h"

#include <mutex>

namespace {

struct EdgeFreeList {
  std::mutex mutex;
  InputEdge* first = nullptr;
};

EdgeFreeList& FreeEdges() noexcept {
  static EdgeFreeList list;
  return list;
}

}  // namespace

InputEdge* TakeInputEdge() {
  EdgeFreeList& list = FreeEdges();
  {
    std::lock_guard<std::mutex> lock(list.mutex);
    if (InputEdge* edge = list.first) {
      list.first = edge->next.load(std::memory_order_relaxed);
      edge->next.store(nullptr, std::memory_order_relaxed);
      return edge;
    }
  }
  return new InputEdge;
}

void ReturnInputEdge(InputEdge* edge) noexcept {
  EdgeFreeList& list = FreeEdges();
  std::lock_guard<std::mutex> lock(list.mutex);
  edge->source.store(nullptr, std::memory_order_relaxed);
  edge->next.store(list.first, std::memory_order_relaxed);
  list.first = edge;
}
