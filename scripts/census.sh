#!/usr/bin/env bash
# Writes the census of the windows: every control of every window the
# program hands out, as it opens and maximised, under the window fonts Arial
# and "DejaVu Serif" at 9 and 12, one line each (object, class, face, letter
# size, geometry, the text it shows), in a stable order.
#
#   bash scripts/census.sh OUT [REV]
#
# Without REV it builds and takes the census of this tree (its build folder,
# or NORVALTA_BUILD); with REV, of that commit, built in a temporary
# worktree with the census of this tree. Take one before and one after a
# change to the shared layer and read their difference:
#
#   bash scripts/census.sh /tmp/before.txt HEAD
#   bash scripts/census.sh /tmp/after.txt
#   diff /tmp/before.txt /tmp/after.txt
#
# Every line of the difference is a control the change moved, shrank, cut
# or refaced. Not run by CI. NORVALTA_JOBS sets the build's jobs (3).
set -euo pipefail
out="${1:?usage: census.sh OUT [REV]}"
rev="${2:-}"
src="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${NORVALTA_JOBS:-3}"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac

tree="$src"
build="${NORVALTA_BUILD:-$src/build}"
if [ -n "$rev" ]; then
  work="$(mktemp -d "${TMPDIR:-/tmp}/norvalta-census.XXXXXX")"
  cleanup() { git -C "$src" worktree remove --force "$work/tree" 2>/dev/null || true; rm -rf -- "$work"; }
  trap cleanup EXIT
  git -C "$src" worktree add -q --detach "$work/tree" "$rev"
  cp "$src/tests/shell/censo_test.cpp" "$work/tree/tests/shell/censo_test.cpp"
  tree="$work/tree"
  build="$work/build"
fi

cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" --parallel "$jobs" --target shell_tests > /dev/null
NORVALTA_CENSO="$out" QT_QPA_PLATFORM=offscreen "$build/tests/shell_tests" \
  --gtest_also_run_disabled_tests --gtest_filter='Censo.*' > "$out.log" 2>&1 || {
  echo "the census failed, see $out.log" >&2; tail -n 20 "$out.log" >&2; exit 1; }
rm -f -- "$out.log"
echo "$(wc -l < "$out") lines in $out ($(git -C "$tree" rev-parse --short HEAD)$( [ -n "$rev" ] || git -C "$tree" diff --quiet HEAD || echo ', with changes'))"
