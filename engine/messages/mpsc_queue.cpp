/*
 * Takes in messages that producers push in arrival order and, on the consumer's side, sorts them
 * by sample time into two lists. Push swaps the head and then links the previous record to the new
 * one; Pop follows those links from the tail. Drain claims each popped record through its state
 * byte before it is listed. The chain holds at least one record, the stub if nothing else, so
 * producers need no access to the tail.
 */
#include "engine/messages/mpsc_queue.h"

MpscQueue::MpscQueue() noexcept : tail_(&stub_), head_(&stub_) {}

MpscQueue::~MpscQueue() { ReleaseAll(); }

void MpscQueue::Push(EngineMessage* message) noexcept {
  // The link must be cleared before the exchange: once the record is the head, another producer
  // may store its own link here at once.
  message->queueLink.store(nullptr, std::memory_order_relaxed);
  EngineMessage* previous = head_.exchange(message, std::memory_order_acq_rel);
  previous->queueLink.store(message, std::memory_order_release);
}

EngineMessage* MpscQueue::Pop() noexcept {
  EngineMessage* tail = tail_;
  EngineMessage* next = tail->queueLink.load(std::memory_order_acquire);
  if (tail == &stub_) {
    if (next == nullptr) return nullptr;
    tail_ = next;
    tail = next;
    next = next->queueLink.load(std::memory_order_acquire);
  }
  if (next != nullptr) {
    tail_ = next;
    return tail;
  }
  // The last record cannot be handed out while the head points at it, since the next producer will
  // write its link. Pushing the stub behind it gives it a successor.
  if (tail != head_.load(std::memory_order_acquire)) return nullptr;  // a producer is linking
  Push(&stub_);
  next = tail->queueLink.load(std::memory_order_acquire);
  // Another producer got in before the stub and has not linked yet; the tail stays for a later
  // call.
  if (next == nullptr) return nullptr;
  tail_ = next;
  return tail;
}

void MpscQueue::Drain() noexcept {
  while (EngineMessage* message = Pop()) {
    // Only a record still in the posted state is listed. If its state changed while it was queued,
    // it is freed here instead.
    std::uint8_t expected = kMessagePosted;
    if (!message->state.compare_exchange_strong(expected, kMessageListed, std::memory_order_acq_rel,
                                                std::memory_order_acquire)) {
      FreeEngineMessage(message);
      continue;
    }
    if (message->IsAutomation()) {
      InsertAutomation(message);
    } else if (message->kind == kMessageParameter) {
      InsertParameter(message);
    } else if (message->kind == kMessageMidi) {
      InsertMidi(message);
    } else {
      FreeEngineMessage(message);
    }
  }
}

namespace {

// Walks back from the end over entries at or after the message's time,
// freeing those it supersedes, and links it after the first earlier one.
template <class Supersedes>
void InsertSuperseding(EngineMessageList& list, EngineMessage* message, Supersedes supersedes) noexcept {
  EngineMessage* at = list.Last();
  while (at != nullptr && at->sampleTime >= message->sampleTime) {
    // The neighbour is read before the entry may be freed. With entries of one kind at 100, 200
    // and 300, a new one at 200 frees 300 and 200 and lands after 100. Entries it does not
    // supersede stay, behind it.
    EngineMessage* previous = list.Previous(at);
    if (supersedes(*at)) FreeEngineMessage(at);
    at = previous;
  }
  list.Insert(message, at != nullptr ? list.Next(at) : list.First());
}

}  // namespace

void MpscQueue::InsertAutomation(EngineMessage* message) noexcept {
  InsertSuperseding(automation_, message, [&](const EngineMessage& m) { return m.kind == message->kind; });
}

void MpscQueue::InsertParameter(EngineMessage* message) noexcept {
  InsertSuperseding(events_, message, [&](const EngineMessage& m) {
    return m.kind == kMessageParameter && m.parameterIndex == message->parameterIndex;
  });
}

void MpscQueue::InsertMidi(EngineMessage* message) noexcept {
  // Only strictly later entries are passed, so MIDI messages with equal times keep their arrival
  // order.
  EngineMessage* at = events_.Last();
  while (at != nullptr && at->sampleTime > message->sampleTime) at = events_.Previous(at);
  events_.Insert(message, at != nullptr ? events_.Next(at) : events_.First());
}

void MpscQueue::ReleaseAll() noexcept {
  while (EngineMessage* message = Pop()) FreeEngineMessage(message);
  while (EngineMessage* message = automation_.First()) FreeEngineMessage(message);
  while (EngineMessage* message = events_.First()) FreeEngineMessage(message);
}
