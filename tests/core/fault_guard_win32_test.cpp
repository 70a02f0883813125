// The structured-exception guard around calls into foreign code: each kind
// of fault ends the guarded call and nothing else, while C++ exceptions of
// this program and exceptions handled inside the call behave as without it.
#include "core/platform/fault_guard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "tests/support/real_faults.h"

namespace {

using real_faults::DivideByZero;
using real_faults::OverflowInLargeFrames;
using real_faults::OverflowInSmallFrames;
using real_faults::ThrowForeignException;
using real_faults::WriteThroughNull;

int Recurse(int depth) {
  if (depth < 0) return 0;  // never: keeps the recursion from looking endless
  volatile char page[4096];
  page[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + page[0];
}

TEST(FaultGuard, EachKindOfFaultEndsOnlyTheCall) {
  struct Case {
    const char* what;
    void (*fault)();
  };
  for (const Case& c : {Case{"access violation", &WriteThroughNull}, Case{"illegal instruction", [] { __builtin_trap(); }},
                        Case{"division by zero", &DivideByZero}, Case{"foreign C++ exception", &ThrowForeignException},
                        Case{"stack overflow", [] { Recurse(0); }}}) {
    bool reached = false;
    auto call = [&] {
      c.fault();
      reached = true;
    };
    EXPECT_FALSE(CallFaultGuarded(call)) << c.what;
    EXPECT_FALSE(reached) << c.what;
  }
  // Again: a second stack overflow on the same thread is caught too.
  auto overflow = [] { Recurse(0); };
  EXPECT_FALSE(CallFaultGuarded(overflow));
  int calls = 0;
  auto plain = [&] { ++calls; };
  EXPECT_TRUE(CallFaultGuarded(plain));
  EXPECT_EQ(calls, 1);
}

TEST(FaultGuard, OwnExceptionsPassThroughWithTheirCleanups) {
  std::string cleanups;
  struct Cleanup {
    std::string& log;
    char name;
    ~Cleanup() { log += name; }
  };
  try {
    Cleanup outer{cleanups, 'o'};
    auto call = [&] {
      Cleanup inner{cleanups, 'i'};
      throw std::runtime_error("ours");
    };
    CallFaultGuarded(call);
    ADD_FAILURE() << "the exception went through";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "ours");
  }
  EXPECT_EQ(cleanups, "io");
}

TEST(FaultGuard, ExceptionsHandledInsideTheCallStayThere) {
  int caught = 0;
  auto call = [&] {
    try {
      throw 5;
    } catch (int value) {
      caught = value;
    }
    // A fault that the call's own (inner) guard handles.
    auto inner = [] { WriteThroughNull(); };
    if (!CallFaultGuarded(inner)) ++caught;
  };
  EXPECT_TRUE(CallFaultGuarded(call));
  EXPECT_EQ(caught, 6);
}

TEST(FaultGuard, WorksOnEveryThreadAndAgainAndAgain) {
  int ended = 0;
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) {
      auto call = [] { WriteThroughNull(); };
      if (!CallFaultGuarded(call)) ++ended;
    }
  });
  worker.join();
  EXPECT_EQ(ended, 200);
}

// Small frames leave the least room below the fault, and a fresh thread's
// stack is the least used: each overflow is caught there too, again and
// again, and the thread goes on.
TEST(FaultGuard, StackOverflowsInSmallAndLargeFramesAreCaughtOnEveryThread) {
  auto overflowTwiceEach = [] {
    int caught = 0;
    for (int i = 0; i < 2; ++i) {
      for (void (*overflow)() : {&OverflowInSmallFrames, &OverflowInLargeFrames}) {
        auto call = [overflow] { overflow(); };
        if (!CallFaultGuarded(call)) ++caught;
      }
    }
    return caught;
  };
  int onWorker = 0;
  DWORD lastError = 0;
  std::thread worker([&] {
    // The first guarded call on the thread reserves its room, and leaves
    // the thread's last error as it was.
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    auto plain = [] {};
    CallFaultGuarded(plain);
    lastError = ::GetLastError();
    onWorker = overflowTwiceEach();
  });
  worker.join();
  EXPECT_EQ(lastError, DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(onWorker, 4);
  EXPECT_EQ(overflowTwiceEach(), 4);
}

}  // namespace
