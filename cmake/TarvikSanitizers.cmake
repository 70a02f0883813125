# Host tree only: TARVIK_SANITIZE=address (AddressSanitizer and
# UndefinedBehaviorSanitizer) or thread (ThreadSanitizer).
set(TARVIK_SANITIZE "" CACHE STRING "Sanitizers for the host build: address, thread or empty")
if(TARVIK_SANITIZE AND TARVIK_WINDOWS)
  message(FATAL_ERROR "Sanitizers are for the host tree only")
endif()
if(TARVIK_SANITIZE STREQUAL "address")
  set(tarvik_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(TARVIK_SANITIZE STREQUAL "thread")
  set(tarvik_sanitize_flags -fsanitize=thread -fno-omit-frame-pointer)
elseif(TARVIK_SANITIZE)
  message(FATAL_ERROR "Unknown TARVIK_SANITIZE value '${TARVIK_SANITIZE}'")
endif()
if(tarvik_sanitize_flags)
  add_compile_options(${tarvik_sanitize_flags})
  add_link_options(${tarvik_sanitize_flags})
endif()

# With clang, the AddressSanitizer host tree also carries libFuzzer's
# coverage instrumentation, so the fuzz targets (fuzz/) link against the
# very libraries the tests use instead of a third build of them. Only the
# libraries (tarvik_library) carry it: the fuzz targets link nothing else,
# and test programs, benchmarks and GoogleTest have no use for it.
set(TARVIK_FUZZ OFF)
set(tarvik_coverage_flags)
if(TARVIK_SANITIZE STREQUAL "address" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(TARVIK_FUZZ ON)
  set(tarvik_coverage_flags -fsanitize=fuzzer-no-link)
endif()

# clang links the host tree's programs with lld when the machine has it:
# the sanitizer and fuzzer runtimes make every test, benchmark and fuzz
# program large, and lld links them several times faster than ld.bfd.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT TARVIK_WINDOWS)
  find_program(TARVIK_LLD NAMES ld.lld)
  if(TARVIK_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
