#pragma once
// Signals that record their deliveries, for the tests of everything that
// emits or posts signals.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/signals/signal.h"
#include "core/signals/signal_queue.h"

namespace tarvik_test {

// The order in which recording signals were delivered, by name.
class DeliveryLog {
 public:
  void Add(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    names_.push_back(name);
  }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(names_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> names_;
};

class RecordingSignal : public Signal {
 public:
  RecordingSignal(DeliveryLog& log, std::string name, std::int8_t priority = 0) : log_(log), name_(std::move(name)) {
    SetPriority(priority);
  }
  ~RecordingSignal() override = default;

  void Notify() override {
    lastThread = std::this_thread::get_id();
    deliveries.fetch_add(1, std::memory_order_relaxed);
    log_.Add(name_);
  }

  std::atomic<int> deliveries{0};
  std::thread::id lastThread;

 private:
  DeliveryLog& log_;
  std::string name_;
};

// Delivers what earlier tests left queued, before and after each test.
class SignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SignalQueue::DeliverPending();
    log.Take();
  }
  void TearDown() override { SignalQueue::DeliverPending(); }

  std::vector<std::string> Deliver() {
    SignalQueue::DeliverPending();
    return log.Take();
  }

  DeliveryLog log;
};

}  // namespace tarvik_test
