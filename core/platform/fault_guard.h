#pragma once
// Calls into foreign code (plug-ins) that may fault. An exception that
// escapes the call unhandled (an access violation, an illegal instruction,
// a division by zero, a C++ exception of another compiler's runtime, a
// stack overflow) ends the call instead of the process: the stack is
// unwound back to the guard and the caller gets false. This program's own
// C++ exceptions pass through the guard as if it were not there, and
// exceptions that the foreign code throws and catches itself never reach
// it. Nothing is allocated; any thread may call it, the audio thread
// included, and guards may nest. A thread's first guarded call reserves
// the room an overflow's handling needs (ReserveStackForOverflow, which
// threads that call foreign code make at their start).
//
// The frames of this program between the guard and the fault are unwound
// without running their destructors: a guarded call holds nothing that
// needs releasing, so it should be the call into the foreign code and no
// more.

// Where the guard is no structured-exception guard (the host build), the
// call is made plainly.

using FaultGuardedCall = void (*)(void* context);

// Runs call(context); false when a fault ended it.
bool CallFaultGuarded(FaultGuardedCall call, void* context);

template <class Call>
bool CallFaultGuarded(Call& call) {
  return CallFaultGuarded([](void* context) { (*static_cast<Call*>(context))(); }, &call);
}
