#pragma once
// Intrusive doubly linked lists: the link node is part of the element, so
// linking and unlinking allocate nothing and a node can leave its list
// knowing nothing but itself.
//
// An element type joins a list kind by deriving from ListNode<Tag> (or
// CountedListNode<Tag>); one element may carry several nodes with different
// tags (a connection sits in two lists at once). The list header is its own
// sentinel, so linking and unlinking never test for the ends.
//
// Lists have no lock: each is guarded by whatever guards its owner.

#include <cstdint>

// The two link pointers of a node; next is null while the node is unlinked.
struct ListLinks {
  ListLinks* next = nullptr;
  ListLinks* prev = nullptr;

  constexpr ListLinks() noexcept = default;
  constexpr ListLinks(ListLinks* n, ListLinks* p) noexcept : next(n), prev(p) {}

  bool IsLinked() const noexcept { return next != nullptr; }

  void LinkBefore(ListLinks* at) noexcept {
    next = at;
    prev = at->prev;
    prev->next = this;
    at->prev = this;
  }

  void UnlinkLinks() noexcept {
    if (next == nullptr) return;
    prev->next = next;
    next->prev = prev;
    next = nullptr;
    prev = nullptr;
  }
};

// A node of lists of kind Tag. Copies of an element start unlinked.
template <class Tag>
class ListNode : public ListLinks {
 public:
  constexpr ListNode() noexcept = default;
  ListNode(const ListNode&) noexcept : ListLinks() {}
  ListNode& operator=(const ListNode&) noexcept { return *this; }
  ~ListNode() { UnlinkLinks(); }
};

// The untyped part of a list header.
class ListCore {
 public:
  constexpr ListCore() noexcept : head_(&head_, &head_) {}
  ~ListCore() { UnlinkAll(); }
  ListCore(const ListCore&) = delete;
  ListCore& operator=(const ListCore&) = delete;

  bool IsEmpty() const noexcept { return head_.next == &head_; }
  ListLinks* FrontLinks() const noexcept { return IsEmpty() ? nullptr : head_.next; }
  ListLinks* BackLinks() const noexcept { return IsEmpty() ? nullptr : head_.prev; }
  ListLinks* NextLinks(const ListLinks* links) const noexcept {
    return links->next == &head_ ? nullptr : links->next;
  }
  ListLinks* PrevLinks(const ListLinks* links) const noexcept {
    return links->prev == &head_ ? nullptr : links->prev;
  }

  // Links before `before`, or at the end when it is null. The node must be
  // unlinked.
  void LinkBefore(ListLinks* links, ListLinks* before) noexcept {
    links->LinkBefore(before != nullptr ? before : &head_);
  }
  void LinkFront(ListLinks* links) noexcept { links->LinkBefore(head_.next); }

  // Unlinks every node; the elements stay alive.
  void UnlinkAll() noexcept {
    ListLinks* links = head_.next;
    while (links != &head_) {
      ListLinks* next = links->next;
      links->next = nullptr;
      links->prev = nullptr;
      links = next;
    }
    head_.next = &head_;
    head_.prev = &head_;
  }

 private:
  // The sentinel: next is the first node, prev the last one.
  ListLinks head_;
};

// A place in a list: the list and one of its elements, or none past the
// end.
template <class List, class T>
struct ListPosition {
  const List* list = nullptr;
  T* element = nullptr;

  bool IsValid() const noexcept { return element != nullptr; }
};

// A list of elements T through their ListNode<Tag>.
template <class T, class Tag>
class IntrusiveList {
 public:
  using Node = ListNode<Tag>;
  using Position = ListPosition<IntrusiveList, T>;

  constexpr IntrusiveList() noexcept = default;

  bool IsEmpty() const noexcept { return core_.IsEmpty(); }
  // The first element's position; not valid when the list is empty.
  Position Begin() const noexcept { return {this, First()}; }
  T* First() const noexcept { return ElementOf(core_.FrontLinks()); }
  T* Last() const noexcept { return ElementOf(core_.BackLinks()); }
  T* Next(const T* element) const noexcept { return ElementOf(core_.NextLinks(NodeOf(element))); }
  T* Previous(const T* element) const noexcept { return ElementOf(core_.PrevLinks(NodeOf(element))); }

  // Links the element, which must not be in a list of this kind.
  void PushFront(T* element) noexcept { core_.LinkFront(NodeOf(element)); }
  void PushBack(T* element) noexcept { core_.LinkBefore(NodeOf(element), nullptr); }
  // Before `before`, or at the end when it is null.
  void Insert(T* element, T* before) noexcept {
    core_.LinkBefore(NodeOf(element), before != nullptr ? NodeOf(before) : nullptr);
  }

  // Takes the element out of whichever list of this kind holds it; harmless
  // when it is in none.
  static void Unlink(T* element) noexcept { NodeOf(element)->UnlinkLinks(); }
  static bool IsLinked(const T* element) noexcept { return NodeOf(element)->IsLinked(); }

  void UnlinkAll() noexcept { core_.UnlinkAll(); }

 private:
  static Node* NodeOf(T* element) noexcept { return static_cast<Node*>(element); }
  static const Node* NodeOf(const T* element) noexcept { return static_cast<const Node*>(element); }
  static T* ElementOf(ListLinks* links) noexcept {
    return links != nullptr ? static_cast<T*>(static_cast<Node*>(links)) : nullptr;
  }

  ListCore core_;
};

// ---------------------------------------------------------------------------
// Counted lists know their length, and their nodes know their list: a node
// that is inserted into one while it is in another leaves the other first.

class CountedListCore;

struct CountedLinks : ListLinks {
  CountedListCore* owner = nullptr;
  void UnlinkFromOwner() noexcept;
};

template <class Tag>
class CountedListNode : public CountedLinks {
 public:
  constexpr CountedListNode() noexcept = default;
  CountedListNode(const CountedListNode&) noexcept : CountedLinks() {}
  CountedListNode& operator=(const CountedListNode&) noexcept { return *this; }
  ~CountedListNode() { UnlinkFromOwner(); }
};

class CountedListCore {
 public:
  constexpr CountedListCore() noexcept = default;
  ~CountedListCore() { UnlinkAll(); }
  CountedListCore(const CountedListCore&) = delete;
  CountedListCore& operator=(const CountedListCore&) = delete;

  std::uint32_t Count() const noexcept { return count_; }
  const ListCore& Core() const noexcept { return core_; }

  void LinkBefore(CountedLinks* links, CountedLinks* before) noexcept {
    links->UnlinkFromOwner();
    core_.LinkBefore(links, before);
    links->owner = this;
    ++count_;
  }
  void LinkFront(CountedLinks* links) noexcept {
    links->UnlinkFromOwner();
    core_.LinkFront(links);
    links->owner = this;
    ++count_;
  }
  void Remove(CountedLinks* links) noexcept {
    links->UnlinkLinks();
    links->owner = nullptr;
    --count_;
  }
  void UnlinkAll() noexcept {
    for (ListLinks* links = core_.FrontLinks(); links != nullptr; links = core_.NextLinks(links)) {
      static_cast<CountedLinks*>(links)->owner = nullptr;
    }
    core_.UnlinkAll();
    count_ = 0;
  }

 private:
  ListCore core_;
  std::uint32_t count_ = 0;
};

inline void CountedLinks::UnlinkFromOwner() noexcept {
  if (owner != nullptr) owner->Remove(this);
}

template <class T, class Tag>
class CountedIntrusiveList {
 public:
  using Node = CountedListNode<Tag>;
  using Position = ListPosition<CountedIntrusiveList, T>;

  constexpr CountedIntrusiveList() noexcept = default;

  bool IsEmpty() const noexcept { return list_.Core().IsEmpty(); }
  std::uint32_t Count() const noexcept { return list_.Count(); }
  // The first element's position; not valid when the count is 0.
  Position Begin() const noexcept { return {this, Count() != 0 ? First() : nullptr}; }
  T* First() const noexcept { return ElementOf(list_.Core().FrontLinks()); }
  T* Last() const noexcept { return ElementOf(list_.Core().BackLinks()); }
  T* Next(const T* element) const noexcept { return ElementOf(list_.Core().NextLinks(NodeOf(element))); }
  T* Previous(const T* element) const noexcept {
    return ElementOf(list_.Core().PrevLinks(NodeOf(element)));
  }

  // Each of these first takes the element out of the counted list it is in.
  void PushFront(T* element) noexcept { list_.LinkFront(NodeOf(element)); }
  void PushBack(T* element) noexcept { list_.LinkBefore(NodeOf(element), nullptr); }
  void Insert(T* element, T* before) noexcept {
    list_.LinkBefore(NodeOf(element), before != nullptr ? NodeOf(before) : nullptr);
  }

  // Takes the element out of its list, which then counts one less.
  static void Unlink(T* element) noexcept { NodeOf(element)->UnlinkFromOwner(); }
  bool Contains(const T* element) const noexcept { return NodeOf(element)->owner == &list_; }

  void UnlinkAll() noexcept { list_.UnlinkAll(); }

 private:
  static Node* NodeOf(T* element) noexcept { return static_cast<Node*>(element); }
  static const Node* NodeOf(const T* element) noexcept { return static_cast<const Node*>(element); }
  static T* ElementOf(ListLinks* links) noexcept {
    return links != nullptr ? static_cast<T*>(static_cast<Node*>(static_cast<CountedLinks*>(links))) : nullptr;
  }

  CountedListCore list_;
};
