#include "program/application/message_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MessageQueueRig {
  int posts = 0;
  MessageQueue queue{[this] { ++posts; }};
  std::vector<std::wstring> shown;
  std::vector<bool> errors;

  void ShowAll() {
    queue.ShowAll([this](const MessageQueueEntry& entry) {
      shown.push_back(entry.text);
      errors.push_back(entry.error);
    });
  }
};

TEST(MessageQueue, ADuplicateWaitingTextIsDroppedWithoutAPost) {
  MessageQueueRig rig;
  rig.queue.Queue(L"Disk full", true);
  rig.queue.Queue(L"Disk full", false);  // the flag plays no part
  rig.queue.Queue(L"disk full", false);  // but the letter case does
  rig.ShowAll();
  EXPECT_EQ(rig.shown, (std::vector<std::wstring>{L"Disk full", L"disk full"}));
  EXPECT_EQ(rig.errors, (std::vector<bool>{true, false}));
  EXPECT_EQ(rig.posts, 2);
}

TEST(MessageQueue, AtMostTenWaitAndAreShownInOrder) {
  MessageQueueRig rig;
  for (int i = 1; i <= 12; ++i) rig.queue.Queue(L"message " + std::to_wstring(i), false);
  EXPECT_EQ(rig.queue.WaitingCount(), 10u);
  EXPECT_EQ(rig.posts, 12);  // a full queue still asks for a showing pass
  rig.ShowAll();
  ASSERT_EQ(rig.shown.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rig.shown[std::size_t(i)], L"message " + std::to_wstring(i + 1));
}

TEST(MessageQueue, TextsQueuedWhileOneIsShownFollowInTheSamePass) {
  MessageQueueRig rig;
  rig.queue.Queue(L"first", false);
  int nestedCalls = 0;
  rig.queue.ShowAll([&](const MessageQueueEntry& entry) {
    rig.shown.push_back(entry.text);
    if (rig.shown.size() != 1) return;
    rig.queue.Queue(L"first", false);  // its twin left the list: shown again
    rig.queue.Queue(L"second", false);
    // A nested idle step inside the dialog's loop starts no second pass.
    rig.queue.ShowAll([&](const MessageQueueEntry&) { ++nestedCalls; });
  });
  EXPECT_EQ(rig.shown, (std::vector<std::wstring>{L"first", L"first", L"second"}));
  EXPECT_EQ(nestedCalls, 0);
  EXPECT_FALSE(rig.queue.IsShowing());
}

}  // namespace
