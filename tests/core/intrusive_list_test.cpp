#include "core/lists/intrusive_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OrderTag {};
struct OtherTag {};

struct Item : ListNode<OrderTag>, ListNode<OtherTag> {
  explicit Item(int v) : value(v) {}
  int value;
};

using ItemList = IntrusiveList<Item, OrderTag>;

struct CountedItem : CountedListNode<OrderTag> {
  explicit CountedItem(int v) : value(v) {}
  int value;
};

template <class List>
std::vector<int> Values(const List& list) {
  std::vector<int> values;
  for (auto* item = list.First(); item != nullptr; item = list.Next(item)) values.push_back(item->value);
  return values;
}

template <class List>
std::vector<int> ValuesBackwards(const List& list) {
  std::vector<int> values;
  for (auto* item = list.Last(); item != nullptr; item = list.Previous(item)) values.push_back(item->value);
  return values;
}

TEST(IntrusiveList, EmptyListHasNoEnds) {
  IntrusiveList<Item, OrderTag> list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
}

TEST(IntrusiveList, LinksInOrderAndWalksBothWays) {
  Item a(1), b(2), c(3), d(4);
  IntrusiveList<Item, OrderTag> list;
  list.PushBack(&b);
  list.PushFront(&a);
  list.Insert(&d, nullptr);  // no element given: at the end
  list.Insert(&c, &d);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ValuesBackwards(list), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(list.Next(&d), nullptr);
  EXPECT_EQ(list.Previous(&a), nullptr);

  ItemList::Unlink(&a);  // the first
  ItemList::Unlink(&c);  // a middle one
  ItemList::Unlink(&c);  // again: harmless
  EXPECT_EQ(Values(list), (std::vector<int>{2, 4}));
  EXPECT_FALSE(ItemList::IsLinked(&c));
}

TEST(IntrusiveList, OnlyElementUnlinksAndDestroyedNodesLeave) {
  IntrusiveList<Item, OrderTag> list;
  Item only(1);
  list.PushBack(&only);
  ItemList::Unlink(&only);
  EXPECT_TRUE(list.IsEmpty());

  list.PushBack(&only);
  {
    Item temporary(2);
    list.PushBack(&temporary);
  }
  EXPECT_EQ(Values(list), (std::vector<int>{1}));
}

TEST(IntrusiveList, ElementSitsInTwoListKindsAtOnce) {
  Item a(1), b(2);
  IntrusiveList<Item, OrderTag> order;
  IntrusiveList<Item, OtherTag> other;
  order.PushBack(&a);
  order.PushBack(&b);
  other.PushBack(&b);
  other.PushBack(&a);
  ItemList::Unlink(&a);
  EXPECT_EQ(Values(order), (std::vector<int>{2}));
  EXPECT_EQ(Values(other), (std::vector<int>{2, 1}));
}

TEST(IntrusiveList, UnlinkAllLeavesElementsIntactAndUnlinked) {
  Item a(1), b(2);
  {
    IntrusiveList<Item, OrderTag> list;
    list.PushBack(&a);
    list.PushBack(&b);
    list.UnlinkAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(ItemList::IsLinked(&a));
    list.PushBack(&a);
  }  // the list's destructor unlinks a
  EXPECT_FALSE(ItemList::IsLinked(&a));
  EXPECT_EQ(b.value, 2);
}

TEST(IntrusiveList, CopiedElementStartsUnlinked) {
  IntrusiveList<Item, OrderTag> list;
  Item a(1);
  list.PushBack(&a);
  Item copy(a);
  EXPECT_FALSE(ItemList::IsLinked(&copy));
  EXPECT_EQ(Values(list), (std::vector<int>{1}));
}

TEST(CountedIntrusiveList, CountsAndMovesBetweenLists) {
  CountedItem a(1), b(2), c(3);
  CountedIntrusiveList<CountedItem, OrderTag> first, second;
  first.PushBack(&a);
  first.PushBack(&b);
  first.PushFront(&c);
  EXPECT_EQ(first.Count(), 3u);
  EXPECT_EQ(Values(first), (std::vector<int>{3, 1, 2}));

  second.Insert(&b, nullptr);  // leaves the first list
  EXPECT_EQ(first.Count(), 2u);
  EXPECT_EQ(second.Count(), 1u);
  EXPECT_TRUE(second.Contains(&b));
  EXPECT_FALSE(first.Contains(&b));

  first.Insert(&a, &c);  // within the same list: moves, count unchanged
  EXPECT_EQ(first.Count(), 2u);
  EXPECT_EQ(Values(first), (std::vector<int>{1, 3}));

  CountedIntrusiveList<CountedItem, OrderTag>::Unlink(&c);
  EXPECT_EQ(first.Count(), 1u);
  {
    CountedItem temporary(4);
    second.PushBack(&temporary);
    EXPECT_EQ(second.Count(), 2u);
  }
  EXPECT_EQ(second.Count(), 1u);

  second.UnlinkAll();
  EXPECT_EQ(second.Count(), 0u);
  EXPECT_FALSE(second.Contains(&b));
  first.PushBack(&b);  // no stale owner to decrement
  EXPECT_EQ(first.Count(), 2u);
  EXPECT_EQ(second.Count(), 0u);
}

}  // namespace

namespace {

TEST(IntrusiveList, BeginIsValidOnlyWithAFirstElement) {
  ItemList list;
  EXPECT_FALSE(list.Begin().IsValid());
  EXPECT_EQ(list.Begin().list, &list);
  Item a(1);
  list.PushBack(&a);
  EXPECT_TRUE(list.Begin().IsValid());
  EXPECT_EQ(list.Begin().element, &a);
  CountedIntrusiveList<CountedItem, OrderTag> counted;
  EXPECT_FALSE(counted.Begin().IsValid());
  CountedItem b(2);
  counted.PushBack(&b);
  EXPECT_EQ(counted.Begin().element, &b);
}

}  // namespace
