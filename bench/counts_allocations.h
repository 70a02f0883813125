#pragma once
// Whether a test program may replace the global operator new to count
// allocations: ThreadSanitizer's runtime defines it itself, so its build
// leaves the counting to the other builds.

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TARVIK_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef TARVIK_COUNTS_ALLOCATIONS
#define TARVIK_COUNTS_ALLOCATIONS 1
#endif
