#pragma once
// A doubly linked list threaded through a node embedded in each element,
// with a sentinel head so that a node can unlink itself without its list.
// Child lists, event lists, source-user lists and undo histories use it.

#include <cstddef>
#include <cstdint>

struct ListNode {
  ListNode* next = nullptr;
  ListNode* prev = nullptr;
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
// NodeOf is a pointer to the ListNode member inside T (or a base of T).
template <class T, class Base, ListNode Base::*NodeOf>
class LinkedList {
 public:
  LinkedList() noexcept { head_.next = head_.prev = &head_; }
  ~LinkedList() { UnlinkAll(); }
  LinkedList(const LinkedList&) = delete;
  LinkedList& operator=(const LinkedList&) = delete;

  static ListNode* Node(T* element) noexcept { return &(static_cast<Base*>(element)->*NodeOf); }
  static const ListNode* Node(const T* element) noexcept {
    return &(static_cast<const Base*>(element)->*NodeOf);
  }
  static T* From(ListNode* node) noexcept { return static_cast<T*>(static_cast<Base*>(node->element)); }

  bool Empty() const noexcept { return head_.next == &head_; }
  std::int32_t Count() const noexcept { return count_; }

  T* First() const noexcept { return Empty() ? nullptr : From(head_.next); }
  T* Last() const noexcept { return Empty() ? nullptr : From(head_.prev); }
  T* Next(const T* element) const noexcept {
    ListNode* n = Node(element)->next;
    return n == &head_ ? nullptr : From(n);
  }
  T* Prev(const T* element) const noexcept {
    ListNode* p = Node(element)->prev;
    return p == &head_ ? nullptr : From(p);
  }

  // Links element before `before` (at the end when null). An element that
  // is linked already is unlinked first; the count follows only when the
  // element was not in this list (callers keep one list per node).
  void Insert(T* element, T* before) noexcept {
    ListNode* node = Node(element);
    node->element = static_cast<Base*>(element);
    if (node->IsLinked()) {
      node->Unlink();
      --count_;
    }
    ListNode* at = before ? Node(before) : &head_;
    node->next = at;
    node->prev = at->prev;
    at->prev->next = node;
    at->prev = node;
    ++count_;
  }
  void PushBack(T* element) noexcept { Insert(element, nullptr); }

  void Remove(T* element) noexcept {
    ListNode* node = Node(element);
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
  ListNode head_;
  std::int32_t count_ = 0;
};
