# The libraries Tarvik builds on. In the windows tree they come from the
# prefix that tools/setup builds (TARVIK_WINDOWS_DEPS); in the host tree from
# the system.
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
if(NOT TARVIK_WINDOWS)
  find_package(benchmark REQUIRED)
  find_path(AGG_INCLUDE_DIR agg2/agg_basics.h REQUIRED)
endif()
