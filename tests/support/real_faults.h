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

}  // namespace real_faults
