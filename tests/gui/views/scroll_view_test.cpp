#include "gui/views/scroll_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "model/objects/folder.h"

namespace {

// Logs the subject operations as they run.
class SubjectLoggingView : public ScrollView {
 public:
  void OnSubjectDestroyed() override {
    log.push_back("destroyed");
    ScrollView::OnSubjectDestroyed();
  }
  void OnSubjectNameChanged() override {
    log.push_back("name");
    ScrollView::OnSubjectNameChanged();
  }
  void OnSubjectModifiedChanged() override {
    log.push_back("modified");
    ScrollView::OnSubjectModifiedChanged();
  }
  void OnSubjectChanged() override {
    log.push_back("changed");
    ScrollView::OnSubjectChanged();
  }

  std::vector<std::string> log;
};

// Counts how often it is delivered.
struct SubjectViewCountingSignal : Signal {
  void Notify() override { ++count; }
  int count = 0;
};

class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override { SignalQueue::DeliverPending(); }
  void SetSubject(DatabaseObject* object) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    view.SetObject(token, object);
  }
  // Shown with the folder as subject, everything delivered, log empty.
  void ShowFolder() {
    view.SetShown(true);
    SetSubject(folder);
    SignalQueue::DeliverPending();
    view.log.clear();
  }
  void Rename(const std::wstring& name) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    folder->SetName(token, name);
  }

  SubjectLoggingView view;
  Folder* folder = new Folder;
};

using Log = std::vector<std::string>;

TEST_F(ScrollViewTest, SettingTheSameSubjectAgainRunsAndEmitsNothing) {
  ShowFolder();
  SubjectViewCountingSignal listener;
  listener.ConnectTo(view.SubjectChanged);
  SetSubject(folder);
  SignalQueue::DeliverPending();
  EXPECT_TRUE(view.log.empty());
  EXPECT_EQ(listener.count, 0);
  delete folder;
}

TEST_F(ScrollViewTest, ANullSubjectAnnouncesItselfAndStillRefreshes) {
  view.SetShown(true);
  SetSubject(folder);
  SubjectViewCountingSignal listener;
  listener.ConnectTo(view.SubjectChanged);
  view.log.clear();
  SetSubject(nullptr);
  EXPECT_EQ(view.log, (Log{"name", "modified", "changed"}));
  SignalQueue::DeliverPending();
  EXPECT_EQ(listener.count, 1);
  // Disconnected: renaming the old subject reaches nothing.
  view.log.clear();
  Rename(L"Other");
  SignalQueue::DeliverPending();
  EXPECT_TRUE(view.log.empty());
  delete folder;
}

TEST_F(ScrollViewTest, NotificationsArriveWhileShownInPriorityOrder) {
  ShowFolder();
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    folder->Changed.Emit();
    folder->SetName(token, L"Renamed");  // marks modified too
  }
  SignalQueue::DeliverPending();
  EXPECT_EQ(view.log, (Log{"name", "modified", "changed"}));
  delete folder;
}

TEST_F(ScrollViewTest, AHiddenViewHearsNothingAndRefreshesOnceWhenShown) {
  SetSubject(folder);
  SignalQueue::DeliverPending();
  view.log.clear();
  Rename(L"While hidden");
  SignalQueue::DeliverPending();
  EXPECT_TRUE(view.log.empty());
  view.SetShown(true);
  SignalQueue::DeliverPending();
  EXPECT_EQ(view.log, (Log{"name", "modified", "changed"}));
  view.log.clear();
  view.SetShown(false);
  Rename(L"Hidden again");
  SignalQueue::DeliverPending();
  EXPECT_TRUE(view.log.empty());
  delete folder;
}

TEST_F(ScrollViewTest, DestroyingTheSubjectClearsItAndDeliversOnce) {
  ShowFolder();
  SubjectViewCountingSignal listener;
  listener.ConnectTo(view.SubjectChanged);
  delete folder;
  SignalQueue::DeliverPending();
  // The closing signals of the dead object queue the other three as well;
  // the destruction comes first and only once.
  ASSERT_FALSE(view.log.empty());
  EXPECT_EQ(view.log.front(), "destroyed");
  EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "destroyed"), 1);
  EXPECT_EQ(listener.count, 1);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  EXPECT_EQ(view.GetSubject(token), nullptr);
}

TEST_F(ScrollViewTest, ADirectCallCancelsTheQueuedNotification) {
  ShowFolder();
  Rename(L"Queued");
  EXPECT_TRUE(view.nameCallback.IsQueued());
  view.log.clear();
  view.OnSubjectNameChanged();
  SignalQueue::DeliverPending();
  EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "name"), 1);
  delete folder;
}

}  // namespace
