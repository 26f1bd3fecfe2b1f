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

# Each count on its own line: a failed one stops the script.
r="$(count online 2)"
read -r on1 ron1 <<<"$r"
r="$(count online 6)"
read -r on2 ron2 <<<"$r"
r="$(count vsUser 8)"
read -r off1 roff1 <<<"$r"
r="$(count vsUser 24)"
read -r off2 roff2 <<<"$r"
awk -v a="$on1" -v b="$on2" -v ra="$ron1" -v rb="$ron2" -v c="$off1" -v d="$off2" -v rc="$roff1" -v rd="$roff2" 'BEGIN {
    on = (b - a) / (rb - ra); off = (d - c) / (rd - rc)
    printf "online %.0f instructions a roll, offline %.0f, ratio %.3f\n", on, off, on / off
}'
