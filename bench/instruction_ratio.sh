#!/usr/bin/env bash
# Instructions of an online 4-instance roll against an offline 4-player roll (every seat
# tapped by the user), counted by callgrind: each kind is run for two match counts and the
# difference taken, so that start-up and set-up drop out. Unlike the time the benchmark
# reads, the count does not move with the machine's load or with how the four scenes share
# one core's caches.
# Usage: bench/instruction_ratio.sh [LUDO_BINARY]   (default: the release build's)
set -euo pipefail
shopt -s inherit_errexit
# A binary named is taken from where the script was called; the default from the checkout.
ludo="${1:+$(realpath -m -- "$1")}"
cd "$(dirname "$0")/.."
ludo="${ludo:-build/release/app/ludo}"
command -v valgrind >/dev/null || { echo "instruction_ratio: valgrind is not installed" >&2; exit 2; }
[ -x "$ludo" ] || { echo "instruction_ratio: no executable at $ludo (bash scripts/build-release)" >&2; exit 2; }

# The instructions of `ludo sim --mode MODE --matches MATCHES`, and its rolls: "INSTRUCTIONS ROLLS".
count() {
    local log out ir rolls
    log="$(mktemp)" out="$(mktemp)"
    if ! valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$log" \
        "$ludo" sim --mode "$1" --players 4 --matches "$2" --seed 1 --events --from-play >"$out"; then
        rm -f "$log" "$out"
        echo "instruction_ratio: the $1 run failed" >&2
        exit 1
    fi
    ir="$(awk '/Collected/ {print $4}' "$log")"
    rolls="$(grep -o '"rolls":[0-9]*' "$out" | tail -1 | cut -d: -f2)"
    rm -f "$log" "$out"
    if [ -z "$ir" ] || [ -z "$rolls" ]; then
        echo "instruction_ratio: the $1 run gave no count" >&2
        exit 1
    fi
    echo "$ir $rolls"
}

# Instructions a roll of MODE: the counts of FEW and of MANY matches, their difference.
perRoll() {
    local few many
    few="$(count "$1" "$2")"
    many="$(count "$1" "$3")"
    awk -v few="$few" -v many="$many" 'BEGIN {
        split(few, a, " "); split(many, b, " ")
        printf "%.1f\n", (b[1] - a[1]) / (b[2] - a[2])
    }'
}

online="$(perRoll online 2 6)"
offline="$(perRoll vsUser 8 24)"
awk -v on="$online" -v off="$offline" 'BEGIN {
    printf "online %.0f instructions a roll, offline %.0f, ratio %.3f\n", on, off, on / off
}'
