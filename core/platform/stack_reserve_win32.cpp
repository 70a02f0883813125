#include <windows.h>

#include <malloc.h>

#include "core/platform/stack_reserve.h"

namespace {

constexpr ULONG_PTR kPage = 4096;
// What a thread's slot holds once it is reserved: this when the system
// guards the room itself (a stack committed as it grows), else the address
// of the guard page placed at the top of the room.
constexpr ULONG_PTR kSystemGuards = 1;

DWORD ReserveSlot() noexcept {
  static const DWORD slot = ::TlsAlloc();
  return slot;
}

// The calling thread's slot, 0 before its reservation.
ULONG_PTR SlotValue(DWORD slot) noexcept {
  if (slot == TLS_OUT_OF_INDEXES) return 0;
  const DWORD error = ::GetLastError();  // TlsGetValue clears it
  const auto value = reinterpret_cast<ULONG_PTR>(::TlsGetValue(slot));
  ::SetLastError(error);
  return value;
}

// The lowest address of the calling thread's stack.
char* StackBottom() noexcept {
  MEMORY_BASIC_INFORMATION region{};
  if (::VirtualQuery(&region, &region, sizeof(region)) != sizeof(region)) return nullptr;
  return static_cast<char*>(region.AllocationBase);
}

// Committed, readable and writable, and not guarded yet.
bool IsPlainStackPage(char* page) noexcept {
  MEMORY_BASIC_INFORMATION region{};
  return ::VirtualQuery(page, &region, sizeof(region)) == sizeof(region) && region.State == MEM_COMMIT &&
         region.Protect == PAGE_READWRITE;
}

bool PlaceGuardPage(char* page) noexcept {
  DWORD previous = 0;
  return ::VirtualProtect(page, kPage, PAGE_READWRITE | PAGE_GUARD, &previous) != 0;
}

// Where the stack was committed up front: a guard page at the top of the
// room, which the system takes for one inside the guaranteed room and so
// raises the overflow on. Null where the system guards the room itself.
char* GuardTheRoom(const char* stackPointer) noexcept {
  char* bottom = StackBottom();
  if (bottom == nullptr) return nullptr;
  char* guard = bottom + kStackOverflowReserve;
  if (stackPointer < guard + 4 * kPage || !IsPlainStackPage(guard)) return nullptr;
  return PlaceGuardPage(guard) ? guard : nullptr;
}

}  // namespace

void ReserveStackForOverflow() noexcept {
  const DWORD slot = ReserveSlot();
  if (slot == TLS_OUT_OF_INDEXES || SlotValue(slot) != 0) return;
  const DWORD error = ::GetLastError();
  ULONG size = kStackOverflowReserve;
  ULONG_PTR value = kSystemGuards;
  if (::SetThreadStackGuarantee(&size)) {
    char* guard = GuardTheRoom(reinterpret_cast<const char*>(&size));
    if (guard != nullptr) value = reinterpret_cast<ULONG_PTR>(guard);
  }
  ::TlsSetValue(slot, reinterpret_cast<void*>(value));
  ::SetLastError(error);
}

void RestoreStackOverflowGuard() noexcept {
  const ULONG_PTR value = SlotValue(ReserveSlot());
  if (value > kSystemGuards) {
    // The overflow took the page's guard off along with the room's.
    PlaceGuardPage(reinterpret_cast<char*>(value));
    return;
  }
  ::_resetstkoflw();
}
