// Replaces the C library's blocking lock functions of the program to count
// the calls of each thread, passing every call on to the library's own.
#include "bench/lock_counter.h"

#include "bench/counts_allocations.h"

#if defined(__linux__) && TARVIK_COUNTS_ALLOCATIONS
#define TARVIK_COUNTS_LOCKS 1
#else
#define TARVIK_COUNTS_LOCKS 0
#endif

#if TARVIK_COUNTS_LOCKS
#include <dlfcn.h>
#include <pthread.h>
#endif

namespace {
thread_local std::int64_t locks = 0;
}  // namespace

std::int64_t ThreadLockCount() noexcept { return locks; }

bool LocksCounted() noexcept { return TARVIK_COUNTS_LOCKS != 0; }

#if TARVIK_COUNTS_LOCKS
namespace {

template <class Lock>
Lock Original(const char* name) noexcept {
  return reinterpret_cast<Lock>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int pthread_mutex_lock(pthread_mutex_t* mutex) {
  static const auto original = Original<int (*)(pthread_mutex_t*)>("pthread_mutex_lock");
  ++locks;
  return original(mutex);
}

int pthread_rwlock_rdlock(pthread_rwlock_t* lock) {
  static const auto original = Original<int (*)(pthread_rwlock_t*)>("pthread_rwlock_rdlock");
  ++locks;
  return original(lock);
}

int pthread_rwlock_wrlock(pthread_rwlock_t* lock) {
  static const auto original = Original<int (*)(pthread_rwlock_t*)>("pthread_rwlock_wrlock");
  ++locks;
  return original(lock);
}

}  // extern "C"
#endif
