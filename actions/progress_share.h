#pragma once
// Splits the current range of a progress record into equal shares for the
// steps of one edit, and gives the range back afterwards. Without a record
// it does nothing.

#include <cstddef>

#include "dialogs/progress_task.h"

class ProgressShare {
 public:
  ProgressShare(ProgressTask* task, std::size_t steps) : task_(task), steps_(steps > 0 ? steps : 1) {
    if (task_ != nullptr) {
      outer_ = task_->ranges.back();
      task_->ranges.push_back(outer_);
    }
  }
  ~ProgressShare() {
    if (task_ != nullptr) task_->ranges.pop_back();
  }
  ProgressShare(const ProgressShare&) = delete;
  ProgressShare& operator=(const ProgressShare&) = delete;

  // Makes the step's share the current range.
  void Enter(std::size_t step) {
    if (task_ == nullptr) return;
    const double share = outer_.scale / double(steps_);
    task_->ranges.back() = {outer_.offset + share * double(step), share};
    task_->SetProgress(0.0);
  }

 private:
  ProgressTask* task_;
  std::size_t steps_;
  ProgressTask::Range outer_{0.0, 1.0};
};
