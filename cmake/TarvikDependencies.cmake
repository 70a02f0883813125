# The libraries Tarvik builds on. In the windows tree they come from the
# prefix that tools/setup builds (TARVIK_WINDOWS_DEPS); in the host tree from
# the system.
find_package(Threads REQUIRED)
if(TARVIK_WINDOWS)
  # The mingw-w64 zlib package ships an import library beside the static one;
  # the product links everything statically, so name the archive itself.
  find_library(TARVIK_ZLIB_ARCHIVE NAMES libz.a REQUIRED)
  set(ZLIB_LIBRARY ${TARVIK_ZLIB_ARCHIVE})
  unset(ZLIB_LIBRARY_RELEASE CACHE)
  unset(ZLIB_LIBRARY_DEBUG CACHE)
endif()
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
# The sample-rate converter: a static archive in the windows tree, the
# system's shared library in the host tree.
find_path(SOXR_INCLUDE_DIR soxr.h REQUIRED)
find_library(SOXR_LIBRARY NAMES soxr REQUIRED)
add_library(tarvik_soxr INTERFACE)
target_include_directories(tarvik_soxr SYSTEM INTERFACE ${SOXR_INCLUDE_DIR})
target_link_libraries(tarvik_soxr INTERFACE ${SOXR_LIBRARY})
if(NOT TARVIK_WINDOWS)
  find_package(benchmark REQUIRED)
  find_path(AGG_INCLUDE_DIR agg2/agg_basics.h REQUIRED)
  find_library(AGG_LIBRARY NAMES agg REQUIRED)
endif()
