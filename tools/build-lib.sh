# Shared by tools/run and tools/test: set up the machine, configure and build
# the two trees. Source it; it defines functions only.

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
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$tarvik_root" -B "$dir" -G Ninja "${launcher[@]}" "$@" >"$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log" >&2; echo "configuring the $tree tree failed" >&2; exit 1; }
}

tarvik_build_tree() {
  local tree=$1
  echo "[build] $tree" >&2
  cmake --build "$tarvik_build/$tree" || { echo "building the $tree tree failed" >&2; exit 1; }
}

tarvik_configure_windows() {
  mkdir -p "$tarvik_build"
  tarvik_configure windows -DCMAKE_TOOLCHAIN_FILE="$tarvik_root/cmake/mingw-w64-x86_64.cmake" \
    -DTARVIK_WINDOWS_DEPS="$tarvik_deps" -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

tarvik_configure_host() {
  mkdir -p "$tarvik_build"
  tarvik_configure host -DTARVIK_SANITIZE="${TARVIK_HOST_SANITIZE-address}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
}
