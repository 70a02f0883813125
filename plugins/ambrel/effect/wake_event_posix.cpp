#include "plugins/ambrel/effect/wake_event.h"

#include <semaphore.h>

#include <cerrno>

namespace {

sem_t* Semaphore(void* handle) { return static_cast<sem_t*>(handle); }

}  // namespace

WakeEvent::WakeEvent() : handle_(new sem_t) { sem_init(Semaphore(handle_), 0, 0); }

WakeEvent::~WakeEvent() {
  sem_destroy(Semaphore(handle_));
  delete Semaphore(handle_);
}

void WakeEvent::Signal() {
  // At most one wake waits, as with an auto-reset event.
  int value = 0;
  if (sem_getvalue(Semaphore(handle_), &value) == 0 && value > 0) return;
  sem_post(Semaphore(handle_));
}

void WakeEvent::Wait() {
  while (sem_wait(Semaphore(handle_)) != 0 && errno == EINTR) {
  }
}

void RaiseCurrentThreadPriority() {}  // the host tree runs tests only
