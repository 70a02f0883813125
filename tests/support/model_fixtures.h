#pragma once
// Small object-model fixtures for tests: signal probes, owned roots and an
// exclusive hold of the project lock.

#include <gtest/gtest.h>

#include <memory>

#include "core/project_lock.h"
#include "core/signals/signal.h"
#include "model/objects/database_object.h"

namespace tarvik_test {

// A listener delivered at once on the emitting thread: counts deliveries
// and remembers, in one order shared by all probes, when it last fired.
class SignalProbe : public Signal {
 public:
  explicit SignalProbe(Signal& source) {
    SetPriority(kImmediate);
    ConnectTo(source);
  }
  void Notify() override {
    ++count;
    order = ++Clock();
  }
  int count = 0;
  std::uint64_t order = 0;

 private:
  static std::uint64_t& Clock() {
    static std::uint64_t clock = 0;
    return clock;
  }
};

// Owns a root object and deletes it (and its tree) the way the model does.
struct DeleteObject {
  void operator()(DatabaseObject* object) const {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    object->Delete(token);
  }
};
template <class T>
using Owned = std::unique_ptr<T, DeleteObject>;

class ModelTest : public ::testing::Test {
 protected:
  ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
};

}  // namespace tarvik_test
