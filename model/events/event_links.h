#pragma once
// The links of event records: an event sits in its owner's list, its
// track's list and (Seq, Sound) its source's list of users at once, each
// through a link member. Event records are plain pool records with a
// trivial header, so their links are members rather than list-node bases;
// the list head is a sentinel, so a link can unlink itself.

#include <cstddef>
#include <cstdint>

struct EventLink {
  EventLink* next = nullptr;
  EventLink* prev = nullptr;
  void* element = nullptr;  // the object that embeds the node, set by its owner

  bool IsLinked() const noexcept { return next != nullptr; }
  // Unlinks the node from whatever list holds it; the list's count is the
  // owner's business.
  void Unlink() noexcept {
    if (next == nullptr) return;
    next->prev = prev;
    prev->next = next;
    next = prev = nullptr;
  }
};

// Element type T reaches its node through Node(T*) and back through From().
// NodeOf is a pointer to the EventLink member inside T (or a base of T).
template <class T, class Base, EventLink Base::*NodeOf>
class EventLinkList {
 public:
  EventLinkList() noexcept { head_.next = head_.prev = &head_; }
  ~EventLinkList() { UnlinkAll(); }
  EventLinkList(const EventLinkList&) = delete;
  EventLinkList& operator=(const EventLinkList&) = delete;

  static EventLink* Node(T* element) noexcept { return &(static_cast<Base*>(element)->*NodeOf); }
  static const EventLink* Node(const T* element) noexcept {
    return &(static_cast<const Base*>(element)->*NodeOf);
  }
  static T* From(EventLink* node) noexcept { return static_cast<T*>(static_cast<Base*>(node->element)); }

  bool Empty() const noexcept { return head_.next == &head_; }
  std::int32_t Count() const noexcept { return count_; }

  T* First() const noexcept { return Empty() ? nullptr : From(head_.next); }
  T* Last() const noexcept { return Empty() ? nullptr : From(head_.prev); }
  T* Next(const T* element) const noexcept {
    EventLink* n = Node(element)->next;
    return n == &head_ ? nullptr : From(n);
  }
  T* Prev(const T* element) const noexcept {
    EventLink* p = Node(element)->prev;
    return p == &head_ ? nullptr : From(p);
  }

  // Links element before `before` (at the end when null). An element that
  // is linked already is unlinked first; the count follows only when the
  // element was not in this list (callers keep one list per node).
  void Insert(T* element, T* before) noexcept {
    EventLink* node = Node(element);
    node->element = static_cast<Base*>(element);
    if (node->IsLinked()) {
      node->Unlink();
      --count_;
    }
    EventLink* at = before ? Node(before) : &head_;
    node->next = at;
    node->prev = at->prev;
    at->prev->next = node;
    at->prev = node;
    ++count_;
  }
  void PushBack(T* element) noexcept { Insert(element, nullptr); }

  void Remove(T* element) noexcept {
    EventLink* node = Node(element);
    if (!node->IsLinked()) return;
    node->Unlink();
    --count_;
  }

  // Unlinks every node, leaving the elements alive.
  void UnlinkAll() noexcept {
    while (!Empty()) head_.next->Unlink();
    count_ = 0;
  }

  // Count upkeep for owners that unlink nodes directly (Event::Unlink).
  void AdjustCount(std::int32_t delta) noexcept { count_ += delta; }

 private:
  EventLink head_;
  std::int32_t count_ = 0;
};
