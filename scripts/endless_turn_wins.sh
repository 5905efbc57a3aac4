#!/usr/bin/env bash
# Plays every layout of the endless pool at each turn of the lot with the bot and counts its wins.
# Each authored level L of the pool gives one list, L:1,L:2,L:3, played (--layouts) at the first
# SEEDS levels of each endless pass: levels 101.. turn the lot 90 degrees, 155.. 180, 210.. 270,
# and 265.. stand it straight (each level number seeds the bot's tries differently).
#   scripts/endless_turn_wins.sh [BINARY] [TRIES] [JOBS] [SEEDS] [same]
#   (defaults: build/release/app/kerbside 20 2 1)
# The bot seeds a level's tries from the run's seed (7) and the level number. With "same", each
# run's seed is chosen so that a turned level's tries draw the very numbers the straight level
# draws (the bot seeds with seed * 1000003 + level, in 64-bit arithmetic): then only the turn
# differs between them.
# Prints one line per turn: the lists won in TRIES tries, the tries the won ones took, and the
# share of sub-levels won of those played (each try plays sub-levels until one is lost).
set -euo pipefail
export bin=${1:-build/release/app/kerbside} tries=${2:-20}
jobs=${3:-2}
seeds=${4:-1}
same=${5:-}
out=$(mktemp -d)
export out
trap 'rm -rf "$out"' EXIT
play() {  # play LIST ENDLESS SEED: the list of pool level LIST as endless level ENDLESS
    local d
    d=$(mktemp -d)
    "$bin" --headless --bot --levels "$2" --tries "$tries" --fixed-dt 0.02 --seed "$3" --layouts "$1:1,$1:2,$1:3" \
        --data-dir "$d" 2>/dev/null | grep -E "^(level|bot: level) $2[: ]" > "$out/$1_$2.txt" || true
    rm -rf "$d"
}
export -f play
# The inverse of 1000003 modulo 2^64 (bash arithmetic wraps), by Newton's steps.
inverse=1000003
for _ in 1 2 3 4 5; do inverse=$((inverse * (2 - 1000003 * inverse))); done
passes="265 101 155 210"
# The pool: levels 45 to the last authored level but one.
for list in $(seq 45 99); do
    for first in $passes; do
        for k in $(seq 0 $((seeds - 1))); do
            level=$((first + k))
            seed=7
            [ "$same" = same ] && seed=$(((7 * 1000003 + 265 + k - level) * inverse))
            echo "$list $level $seed"
        done
    done
done | xargs -P "$jobs" -n 3 bash -c 'play "$@"' _
for first in $passes; do
    case $first in 265) turn=0 ;; 101) turn=90 ;; 155) turn=180 ;; *) turn=270 ;; esac
    files=()
    for k in $(seq 0 $((seeds - 1))); do files+=("$out"/*_$((first + k)).txt); done
    cat "${files[@]}" | awk -v turn="$turn" '
        /^bot: level .* lost at sub-level / { split($0, a, "sub-level "); s = a[2] + 0; played += s; won += s - 1 }
        /^level / { lists++ }
        /^level .*: win, / { listsWon++; played += 3; won += 3; split($0, a, "tries "); split(a[2], b, ","); tries += b[1] }
        END { printf "%3d degrees: %d of %d lists won, %d tries for the won ones, %d of %d sub-levels won (%.1f%%)\n",
                     turn, listsWon, lists, tries, won, played, 100 * won / played }'
done
