// The guard is a small routine of its own with unwind data that names a
// language handler (x64 structured exceptions are table-based: there is no
// handler to install at run time). The exception dispatcher reaches that
// handler only when no frame deeper in the call handled the exception; the
// handler then unwinds to the routine's return point, where the exception
// code arrives as the routine's result.
#include <windows.h>

#include "core/platform/fault_guard.h"
#include "core/platform/stack_reserve.h"

extern "C" {
DWORD TarvikFaultGuardCall(FaultGuardedCall call, void* context);
extern const char TarvikFaultGuardResume[];
EXCEPTION_DISPOSITION TarvikFaultGuardHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT* context,
                                              DISPATCHER_CONTEXT* dispatch);
}

// TarvikFaultGuardCall (call, context): calls call(context) and returns 0,
// or the code of the exception that ended it. The frame is 32 bytes of
// argument space for the callee and 8 to keep the stack 16-byte aligned.
asm(R"(
    .text
    .p2align 4
    .globl TarvikFaultGuardCall
    .def TarvikFaultGuardCall; .scl 2; .type 32; .endef
    .seh_proc TarvikFaultGuardCall
TarvikFaultGuardCall:
    subq $40, %rsp
    .seh_stackalloc 40
    .seh_endprologue
    .seh_handler TarvikFaultGuardHandler, @except
    movq %rcx, %rax
    movq %rdx, %rcx
    callq *%rax
    xorl %eax, %eax
    .globl TarvikFaultGuardResume
TarvikFaultGuardResume:
    addq $40, %rsp
    ret
    .seh_endproc
)");

namespace {

// The codes with which GCC's (and LLVM's) unwinder raises and unwinds the
// C++ exceptions of this program: 0x2x474343, "GCC" with a type nibble.
bool IsOwnException(DWORD code) noexcept { return (code & 0xF0FFFFFFu) == 0x20474343u; }

}  // namespace

extern "C" EXCEPTION_DISPOSITION TarvikFaultGuardHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT* context,
                                                         DISPATCHER_CONTEXT* dispatch) {
  if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) return ExceptionContinueSearch;
  if (IsOwnException(record->ExceptionCode)) return ExceptionContinueSearch;
  // Does not return: the frames below are unwound (their own unwind
  // handlers run) and execution goes on at the resume point with the
  // guard's frame and registers restored.
  ::RtlUnwindEx(frame, const_cast<char*>(TarvikFaultGuardResume), record,
                reinterpret_cast<void*>(static_cast<ULONG_PTR>(record->ExceptionCode)), context,
                dispatch->HistoryTable);
  return ExceptionContinueSearch;
}

bool CallFaultGuarded(FaultGuardedCall call, void* context) {
  // Room for handling an overflow in the call, before the first call.
  ReserveStackForOverflow();
  const DWORD code = TarvikFaultGuardCall(call, context);
  // The overflow used up the stack's guard: put it back, so that the next
  // overflow on this thread is caught as well.
  if (code == EXCEPTION_STACK_OVERFLOW) RestoreStackOverflowGuard();
  return code == 0;
}
