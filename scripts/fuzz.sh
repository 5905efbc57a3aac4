#!/usr/bin/env bash
# Runs every fuzz target of a KERBSIDE_FUZZ build for a set time each.
#   scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]      (FUZZ_FORK=N: N worker processes each;
#                                                        FUZZ_RUNS=N: stop after N executions)
# Each target's working corpus is BUILD_DIR/fuzz/corpus/<target> (kept between runs), read with its
# regression folder and its seeds, with the longest input the target takes (all three from
# BUILD_DIR/fuzz/targets.txt, which the build writes); an input that fails is written to
# BUILD_DIR/fuzz/artifacts/<target>/ and belongs, once mended, in fuzz/regressions/<target>/.
# The last line of each target's report gives its executions and time.
set -uo pipefail
build=$1
seconds=$2
shift 2
wanted=("$@")
fork=${FUZZ_FORK:-1}
runs=${FUZZ_RUNS:--1}
status=0
while read -r target maxlen regressions seeds; do
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " ${target} " ]]; then continue; fi
  corpus="$build/fuzz/corpus/$target"
  artifacts="$build/fuzz/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  log="$build/fuzz/$target.log"
  echo "== fuzz_$target for ${seconds} s, $fork worker(s)"
  forking=()
  if [ "$fork" -gt 1 ]; then forking=(-fork="$fork" -ignore_crashes=0); fi
  start=$(date +%s)
  # shellcheck disable=SC2086  # the seed folders are separate arguments
  "$build/fuzz/fuzz_$target" "${forking[@]}" -max_total_time="$seconds" -runs="$runs" \
    -print_final_stats=1 \
    -timeout=10 -rss_limit_mb=2048 -max_len="$maxlen" -artifact_prefix="$artifacts/" \
    "$corpus" "$regressions" $seeds > "$log" 2>&1
  rc=$?
  # The last progress line holds the executions of every worker together.
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  echo "fuzz_$target: $(echo "$last" | grep -oE '^#[0-9]+' | tr -d '#') executions in $(( $(date +%s) - start )) s ($last)"
  if [ $rc -ne 0 ]; then
    echo "fuzz_$target FAILED (exit $rc); see $log and $artifacts"
    status=1
  fi
done < "$build/fuzz/targets.txt"
exit $status
