# Shared by tools/run and tools/test: set up the machine, configure and build
# the two trees. Both configure a tree the same way, so that neither
# compiles again what the other built. Source it; it defines functions and
# the program's target list only.

tarvik_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tarvik_build=${TARVIK_BUILD_DIR:-$tarvik_root/build}

# Runs tools/setup and remembers the Windows dependency prefix.
tarvik_setup() {
  local out
  out=$("$tarvik_root/tools/setup") || exit 1
  tarvik_deps=$(printf '%s\n' "$out" | sed -n 's/^deps: //p' | tail -n1)
  [ -n "$tarvik_deps" ] || { echo "tools/setup did not name the dependency prefix" >&2; exit 1; }
}

# tarvik_configure TREE CMAKE-ARGS...: configures build/TREE. CMake runs every
# time (a second or so) so that folders added since the last run join the build.
tarvik_configure() {
  local tree=$1; shift
  local dir=$tarvik_build/$tree
  mkdir -p "$dir"
  # The compilers allocate with transparent huge pages where the machine
  # offers them on request (madvise): far fewer page faults, which were a
  # fifth of a cold build's CPU, and fewer TLB misses (clang about a quarter
  # less CPU, g++ a little less).
  local tunables=glibc.malloc.hugetlb=1
  [ -n "${GLIBC_TUNABLES:-}" ] && tunables=$GLIBC_TUNABLES:$tunables
  local launcher=(-DCMAKE_C_COMPILER_LAUNCHER="env;GLIBC_TUNABLES=$tunables"
    -DCMAKE_CXX_COMPILER_LAUNCHER="env;GLIBC_TUNABLES=$tunables")
  if command -v ccache >/dev/null; then
    # The cache lives outside the work tree (ccache's own default folder).
    # Paths below the work tree are hashed relative to the build folder, and
    # the build folder itself is left out, so that fresh clones in other
    # folders hit what earlier ones compiled. A unit that uses a precompiled
    # header is hashed with the checksum tools/pch-compile writes beside it
    # instead of the PCH itself, which names the clone's folder. In depend
    # mode ccache takes the headers a unit read from the compiler's depfile
    # instead of running the preprocessor on every miss (a sixth of a cold
    # build's CPU).
    local ccache="env;GLIBC_TUNABLES=$tunables;CCACHE_BASEDIR=$tarvik_root;CCACHE_NOHASHDIR=true;CCACHE_PCH_EXTSUM=true;CCACHE_DEPEND=true;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache"
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER="$ccache" -DCMAKE_CXX_COMPILER_LAUNCHER="$ccache")
  fi
  # Continuous integration needs file and line in stack traces, not a
  # debugger's view of every variable: line tables only, which makes objects,
  # links and the cache several times smaller.
  local debug=-g
  [ "${CI:-}" = true ] && debug=-g1
  # TARVIK_PCH=0 builds without precompiled headers.
  local pch=ON
  [ "${TARVIK_PCH:-1}" = 0 ] && pch=OFF
  # Continuous integration compiles the units of the test programs and of the
  # libraries in unity batches (cmake/TarvikUnity.cmake);
  # TARVIK_UNITY_BATCH=0 turns them off.
  local unity=0
  [ "${CI:-}" = true ] && unity=8
  unity=${TARVIK_UNITY_BATCH:-$unity}
  local flags=(-DTARVIK_PRECOMPILE_HEADERS=$pch -DTARVIK_UNITY_BATCH=$unity -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 $debug -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $debug -DNDEBUG")
  cmake -S "$tarvik_root" -B "$dir" -G Ninja "${launcher[@]}" "${flags[@]}" "$@" >"$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log" >&2; echo "configuring the $tree tree failed" >&2; exit 1; }
}

# What tools/run builds and starts: the program, with the files it reads
# beside it (the guide), and the three effect plug-ins; no test program.
tarvik_program_targets=(Tarvik ambrel_plugin fenwa_plugin tolvo_plugin)

# tarvik_build_tree TREE [TARGET...]: builds the whole tree, or only the
# targets named (and what they need).
tarvik_build_tree() {
  local tree=$1; shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  echo "[build] $tree${*:+: $*}" >&2
  cmake --build "$tarvik_build/$tree" "${targets[@]}" || { echo "building the $tree tree failed" >&2; exit 1; }
}

tarvik_configure_windows() {
  mkdir -p "$tarvik_build"
  tarvik_configure windows -DCMAKE_TOOLCHAIN_FILE="$tarvik_root/cmake/mingw-w64-x86_64.cmake" \
    -DTARVIK_WINDOWS_DEPS="$tarvik_deps" -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

# The host tree is built with clang when the machine has it: its
# AddressSanitizer build then also serves the libFuzzer targets of fuzz/.
tarvik_configure_host() {
  mkdir -p "$tarvik_build"
  local compilers=()
  if command -v clang >/dev/null && command -v clang++ >/dev/null; then
    compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  fi
  # In continuous integration this tree's code only runs its tests and the
  # fuzz lane's few seconds a target, while the windows tree builds and tests
  # the optimised product: it compiles without optimising, which halves
  # clang's time for an instrumented unit, and every unit on its own (no
  # unity batches), which at -O0 costs less than a batch and the standalone
  # check of its units together, and is itself that check; its library units
  # share a precompiled header of the standard library's headers
  # (cmake/TarvikPrecompiled.cmake). A developer's tree (and tools/fuzz)
  # stays optimised and goes without.
  local ci=(-DTARVIK_LIBRARY_PCH=OFF)
  if [ "${CI:-}" = true ]; then
    ci=(-DTARVIK_UNITY_BATCH="${TARVIK_UNITY_BATCH:-0}" -DTARVIK_LIBRARY_PCH=ON
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG")
  fi
  tarvik_configure host "${compilers[@]}" -DTARVIK_SANITIZE="${TARVIK_HOST_SANITIZE-address}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "${ci[@]}"
}

# The benchmark tree: the host tree's compiler and flags without sanitizers
# or fuzzing coverage, so that speed figures are those of an optimised
# build (the sanitizer build runs several times slower and unevenly so).
tarvik_configure_bench() {
  mkdir -p "$tarvik_build"
  local compilers=()
  if command -v clang >/dev/null && command -v clang++ >/dev/null; then
    compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  fi
  tarvik_configure bench "${compilers[@]}" -DTARVIK_SANITIZE= -DCMAKE_BUILD_TYPE=RelWithDebInfo
}
