#include "core/platform/fault_guard.h"

bool CallFaultGuarded(FaultGuardedCall call, void* context) {
  call(context);
  return true;
}
