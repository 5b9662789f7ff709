#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tessaplex-cli encrypt` as a whole process on a 100 MB text beside
# `tr` mapping the same file (a shift of the capitals, one table look-up per
# byte). Both read the file and write their output to a file in the same
# temporary folder. Uses hyperfine when it is installed, else bash's time;
# the peak memory of one run of each comes from /usr/bin/time (or getrusage).
#
#   bench/cli_vs_tr.sh [path to tessaplex-cli]   (default build-bench/cli/tessaplex-cli,
#                                                 a Release build)
# SIZE_MB sets the text size (default 100).
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "${1:-build-bench/cli/tessaplex-cli}")
size_mb=${SIZE_MB:-100}
[ -x "$cli" ] || { echo "no tessaplex-cli at $cli (cmake --build build-bench --target tessaplex-cli)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Capitals, small letters and digits from base64, its "+" and "/" made
# blanks, LF after every 76 characters.
head -c $((size_mb * 1000000 * 3 / 4)) /dev/urandom | base64 -w 76 | tr '+/' '  ' > "$work/text.txt"
echo "Text: $(stat -c %s "$work/text.txt") bytes"

cli_cmd="'$cli' encrypt -k SPRACHBAUM '$work/text.txt' > '$work/cli.cod'"
tr_cmd="tr 'A-Z' 'D-ZA-C' < '$work/text.txt' > '$work/tr.txt'"
if command -v hyperfine >/dev/null 2>&1; then
  hyperfine --warmup 1 --runs 5 -n tessaplex-cli "$cli_cmd" -n tr "$tr_cmd"
else
  best() {  # the shortest wall time of five runs, in seconds
    local TIMEFORMAT=%R
    for _ in 1 2 3 4 5; do { time bash -c "$1"; } 2>&1; done | sort -g | head -n 1
  }
  bash -c "$tr_cmd"  # warm the page cache
  t_cli=$(best "$cli_cmd")
  t_tr=$(best "$tr_cmd")
  awk -v c="$t_cli" -v t="$t_tr" 'BEGIN {
    printf "tessaplex-cli encrypt: %.3f s\ntr:                    %.3f s\nratio:                 %.2f\n", c, t, c / t }'
fi
# The peak memory: a text of any size is read, transformed and written in
# blocks, so it stays far below the text's size (the suite checks only the
# bytes; the figure is measured here).
if [ -x /usr/bin/time ]; then
  peak() {  # the peak resident memory of one run, in MB
    /usr/bin/time -f %M bash -c "exec $1" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.1f MB", $1 / 1024 }'
  }
else
  peak() {  # the same from getrusage of the finished child
    python3 -c 'import resource, subprocess, sys
subprocess.run(["bash", "-c", "exec " + sys.argv[1]], check=True)
print("%.1f MB" % (resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024))' "$1"
  }
fi
echo "peak memory: tessaplex-cli $(peak "$cli_cmd"), tr $(peak "$tr_cmd") (text $(stat -c %s "$work/text.txt") bytes)"
