#pragma once
// Faults as foreign code really commits them, for the tests of the fault
// guard (and the test plug-ins that fault): each ends the process unless
// something catches it. An illegal instruction is __builtin_trap().

#ifdef _WIN32
#include <windows.h>
#endif

namespace real_faults {

// An access violation.
inline void WriteThroughNull() {
  volatile int* volatile target = nullptr;
  *target = 1;
}

// An integer division by zero.
inline void DivideByZero() {
  volatile int divisor = 0;
  volatile int quotient = 7 / divisor;
  (void)quotient;
}

// What code built with another compiler does when a C++ exception leaves
// it (elsewhere than on Windows: an illegal instruction).
inline void ThrowForeignException() {
#ifdef _WIN32
  const ULONG_PTR arguments[4] = {0x19930520, 0, 0, 0};
  ::RaiseException(0xE06D7363, EXCEPTION_NONCONTINUABLE, 4, arguments);
#else
  __builtin_trap();
#endif
}

// A stack overflow: recursion without end in frames of about `Bytes`
// each (the frame array and the call's own bytes).
template <int Bytes>
__attribute__((noinline)) int OverflowStack(int depth) {
  if (depth < 0) return 0;  // never: keeps the recursion from looking endless
  volatile char frame[Bytes];
  frame[0] = static_cast<char>(depth);
  return OverflowStack<Bytes>(depth + 1) + frame[0];
}

// Small frames reach the stack's end a few bytes at a time; large ones
// step over a page at once.
inline void OverflowInSmallFrames() { OverflowStack<32>(0); }
inline void OverflowInLargeFrames() { OverflowStack<4096>(0); }

}  // namespace real_faults
