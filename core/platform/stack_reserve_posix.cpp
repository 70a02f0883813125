#include "core/platform/stack_reserve.h"

// Foreign code runs unguarded here: there is nothing to reserve.
void ReserveStackForOverflow() noexcept {}

void RestoreStackOverflowGuard() noexcept {}
