#!/bin/sh
# The lean figures of a release build, each beside its reference and goal: the installed payload,
# peak memory in the window (against the bare GLES window), the first drawn frame warm and with
# Mesa's shader cache off (against bareframe), the biggest level's draw calls, headless start-up.
#
#   scripts/measure_figures.sh [BUILD] [BEFORE_BUILD]
#
# BUILD (default build/release) is built first. BEFORE_BUILD, when given, is another release build
# folder (of an older tree, its kerbside and bench_level_render built): the whole-process figures
# are then taken of its game too, in the same run, and its payload is laid out by hand from its
# binary and resources (an older tree may have no install rule).
set -eu
build=${1:-build/release}
before=${2:-}
cmake --build "$build" -j 6 --target kerbside bareframe bench_payload bench_memory \
    bench_first_frame bench_level_render bench_startup
figures() {
    for b in bench_payload bench_memory bench_first_frame bench_level_render bench_startup; do
        [ -x "$1/bench/$b" ] || continue
        echo "== $b"
        "$1/bench/$b" 2>/dev/null | grep '^BM_' || echo "(failed)"
    done
}
echo "### after: $build"
figures "$build"
[ -n "$before" ] || exit 0

src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$before/CMakeCache.txt")
tree=$(mktemp -d)
mkdir -p "$tree/bin" "$tree/share/kerbside/resources"
cp "$before/app/kerbside" "$tree/bin/"
cp -rL "$src/resources/." "$before/resources/." "$tree/share/kerbside/resources/"
echo "### before: $before"
export KERBSIDE_BENCH_BINARY="$before/app/kerbside"
export KERBSIDE_BENCH_PAYLOAD="$tree"
export KERBSIDE_BENCH_RESOURCES="$before/resources:$src/resources"
for b in bench_payload bench_memory bench_first_frame bench_startup; do
    echo "== $b"
    "$build/bench/$b" 2>/dev/null | grep '^BM_' || echo "(failed)"
done
echo "== bench_level_render (its own)"
"$before/bench/bench_level_render" 2>/dev/null | grep '^BM_' || echo "(failed)"
rm -rf "$tree"
