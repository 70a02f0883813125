#pragma once
// A schedule of timed items that the engine thread appends to and the audio
// cycle retires: the tempo and the time-signature schedule.
//
// One producer (the engine thread) appends at the tail and takes recycled
// items from behind the free list's head; one consumer (the audio cycle)
// retires heads onto the free list. The head is always the item in force:
// it is retired only once its successor is due. All links are atomic, so
// neither side locks or waits, and the cycle never allocates. No other
// thread reads the items: a retired one is refilled by the next post.

#include <atomic>
#include <cstdint>

struct TempoItem {
  std::atomic<TempoItem*> next{nullptr};
  std::atomic<std::int64_t> streamTime{0};  // frames
  std::int64_t songPosition = 0;            // frames
  double quarterNotes = 0.0;
  std::int32_t playing = 0;  // 0 while located, 1 while playing
  double tempo = 120.0;      // quarter notes per minute
};

struct TimeSignatureItem {
  std::atomic<TimeSignatureItem*> next{nullptr};
  std::atomic<std::int64_t> streamTime{0};  // frames
  double quarterNotes = 0.0;                // where the signature starts
  double barLength = 4.0;                   // quarter notes: numerator * 4 / denominator
  std::int32_t numerator = 4;
  std::int32_t denominator = 4;
};

template <class Item>
class EngineSchedule {
 public:
  EngineSchedule() = default;
  ~EngineSchedule() {
    FreeChain(head_.load(std::memory_order_relaxed));
    FreeChain(freeHead_.load(std::memory_order_relaxed));
  }
  EngineSchedule(const EngineSchedule&) = delete;
  EngineSchedule& operator=(const EngineSchedule&) = delete;

  // Engine thread: a cleared item to fill and Append, recycled from behind
  // the free list's head (the cycle may be pushing onto the head) or new.
  Item* Acquire() {
    Item* item = nullptr;
    if (Item* first = freeHead_.load(std::memory_order_acquire)) {
      item = first->next.load(std::memory_order_acquire);
      if (item != nullptr) first->next.store(item->next.load(std::memory_order_acquire), std::memory_order_release);
    }
    if (item == nullptr) item = new Item;
    item->next.store(nullptr, std::memory_order_relaxed);
    return item;
  }

  // Engine thread: links a filled item after the tail; an item earlier than
  // the tail marks the schedule for flattening.
  void Append(Item* item) noexcept {
    item->next.store(nullptr, std::memory_order_relaxed);
    if (tail_ == nullptr) {
      tail_ = item;
      head_.store(item, std::memory_order_release);
      return;
    }
    const bool early =
        item->streamTime.load(std::memory_order_relaxed) < tail_->streamTime.load(std::memory_order_relaxed);
    tail_->next.store(item, std::memory_order_release);
    tail_ = item;
    if (early) outOfOrder_.store(true, std::memory_order_release);
  }

  // Audio cycle: flattens when marked, then retires every head whose
  // successor is due at or before `horizon` (frames).
  void Advance(std::int64_t horizon) noexcept {
    Item* head = head_.load(std::memory_order_acquire);
    if (head == nullptr) return;
    if (outOfOrder_.exchange(false, std::memory_order_acq_rel)) Flatten(head);
    for (Item* next = head->next.load(std::memory_order_acquire);
         next != nullptr && next->streamTime.load(std::memory_order_relaxed) <= horizon;
         next = head->next.load(std::memory_order_acquire)) {
      head->next.store(freeHead_.load(std::memory_order_relaxed), std::memory_order_release);
      freeHead_.store(head, std::memory_order_release);
      head = next;
      head_.store(head, std::memory_order_release);
    }
  }

  // Audio cycle: the item in force, or null before the first append. The
  // items from it on stay alive until the cycle's next Advance.
  Item* Head() const noexcept { return head_.load(std::memory_order_acquire); }

 private:
  // Items keep their order; an item followed by an earlier one takes that
  // time, as does every item before it that is later still.
  static void Flatten(Item* head) noexcept {
    for (bool moved = true; moved;) {
      moved = false;
      for (Item* item = head; item != nullptr; item = item->next.load(std::memory_order_acquire)) {
        Item* next = item->next.load(std::memory_order_acquire);
        if (next == nullptr) break;
        const std::int64_t t = next->streamTime.load(std::memory_order_relaxed);
        if (t >= item->streamTime.load(std::memory_order_relaxed)) continue;
        for (Item* earlier = head; earlier != next; earlier = earlier->next.load(std::memory_order_acquire)) {
          if (earlier->streamTime.load(std::memory_order_relaxed) > t)
            earlier->streamTime.store(t, std::memory_order_relaxed);
        }
        moved = true;
        break;
      }
    }
  }

  static void FreeChain(Item* item) noexcept {
    while (item != nullptr) {
      Item* next = item->next.load(std::memory_order_relaxed);
      delete item;
      item = next;
    }
  }

  std::atomic<Item*> head_{nullptr};
  Item* tail_ = nullptr;  // engine thread only
  std::atomic<Item*> freeHead_{nullptr};
  std::atomic<bool> outOfOrder_{false};
};
