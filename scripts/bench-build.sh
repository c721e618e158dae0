#!/usr/bin/env bash
# Measures what scripts/test.sh costs on a small machine: a fresh clone of the
# committed tree built and tested on the given cores with an empty compiler
# cache, then a second fresh clone built with that cache warm.
#
#   bash scripts/bench-build.sh [cores]        (default cores: 0,1)
#
# The install step is taken as done. Nothing of the user's own cache or build
# folder is touched: the clones, their cache and the logs live in a temporary
# folder, kept when NORVALTA_BENCH_KEEP=1.
set -euo pipefail
cores="${1:-0,1}"
src="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/norvalta-bench.XXXXXX")"
[ "${NORVALTA_BENCH_KEEP:-0}" = 1 ] || trap 'rm -rf -- "$work"' EXIT
export CCACHE_DIR="$work/ccache"
mkdir -p "$CCACHE_DIR"

# Runs a command on the cores, prints wall, user and system seconds.
timed() {
  local log="$1"; shift
  /usr/bin/time -f "%e %U %S" -o "$work/time" taskset -c "$cores" "$@" > "$log" 2>&1 || {
    echo "failed, see $log:" >&2; tail -n 30 "$log" >&2; exit 1; }
  read -r wall user sys < "$work/time"
}

git clone -q --no-hardlinks "$src" "$work/cold"
git clone -q --no-hardlinks "$src" "$work/warm"
echo "tree: $(git -C "$src" rev-parse --short HEAD), cores: $cores ($(taskset -c "$cores" nproc) used)"

timed "$work/cold.log" bash "$work/cold/scripts/test.sh"
echo "cold clone, scripts/test.sh (build and tests): ${wall} s wall, ${user} s user, ${sys} s system"
echo "  $(grep -E 'tests passed|tests failed' "$work/cold.log" | tail -n 1)"
echo "  build folder: $(du -sh "$work/cold/build" | cut -f1)"
ccache -s | grep -E 'Hits|Misses|Uncacheable' | sed 's/^/  ccache: /'

ccache -z > /dev/null
timed "$work/warm-cfg.log" cmake -S "$work/warm" -B "$work/warm/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cfg="$wall"
timed "$work/warm.log" cmake --build "$work/warm/build" --parallel "$(taskset -c "$cores" nproc)"
echo "second clone, warm cache, configure and build: ${cfg} s + ${wall} s wall, ${user} s user, ${sys} s system"
ccache -s | grep -E 'Hits|Misses|Uncacheable' | sed 's/^/  ccache: /'
