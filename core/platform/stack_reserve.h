#pragma once
// Room on a thread's stack for handling a stack overflow in foreign code.
//
// An overflow is reported on the thread that overflowed, and all of its
// handling (the exception record, the search for a handler, the unwinding
// back to the fault guard) runs on what is left of that stack. Where the
// system commits a thread's whole stack up front and guards only the page
// above its last one (as Wine does), an overflow is raised with well under
// a page left, too little for that: the process ends instead. A reserved
// thread has the system keep kStackOverflowReserve bytes for the handling
// and, where the stack is committed up front, a guard page of its own at
// the top of that room, so that an overflow is raised while the room is
// still free below it.

inline constexpr unsigned long kStackOverflowReserve = 64 * 1024;

// Reserves the room on the calling thread, once; later calls return at
// once. Any thread, before it calls foreign code (CallFaultGuarded does it
// for a thread that did not). Allocates nothing and leaves the thread's
// last system error as it was.
void ReserveStackForOverflow() noexcept;

// After a stack overflow on the calling thread was handled: guards its
// stack again, so that the next overflow is caught as well.
void RestoreStackOverflowGuard() noexcept;
