#pragma once
// A share [from, to) of a progress record's current range: while the share
// lives, progress reported to the record lands inside it. Without a record
// it does nothing.

#include "core/progress_task.h"

class ProgressShare {
 public:
  ProgressShare(ProgressTask* task, double from, double to) : task_(task) {
    if (task_ == nullptr) return;
    task_->PushRange();
    task_->SetSubRange(from, to);
  }
  // Share i of n equal shares.
  ProgressShare(ProgressTask* task, std::size_t i, std::size_t n)
      : ProgressShare(task, n == 0 ? 0.0 : double(i) / double(n), n == 0 ? 1.0 : double(i + 1) / double(n)) {}
  ~ProgressShare() {
    if (task_ != nullptr) task_->PopRange();
  }
  ProgressShare(const ProgressShare&) = delete;
  ProgressShare& operator=(const ProgressShare&) = delete;

  ProgressTask* Task() const noexcept { return task_; }
  void Report(double fraction) const {
    if (task_ != nullptr) task_->SetProgress(fraction);
  }

 private:
  ProgressTask* task_;
};
