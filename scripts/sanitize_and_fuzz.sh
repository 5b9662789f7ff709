#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The checks that follow the normal test suite in test.sh:
#  1. the whole suite (window tests included) built and run again with
#     AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan;
#  2. a short run of each libFuzzer target (engine, analysis, text files) on a copy of its
#     seed corpus (fuzz/corpus/<target>), built with clang in build-fuzz.
# Exits non-zero on any failure.
#
# FUZZ_SECONDS   run time of each fuzz target (default 5)
# SKIP_ASAN=1    only the fuzz runs;  SKIP_FUZZ=1  only the sanitizer suite
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)

if [ "${SKIP_ASAN:-0}" != 1 ]; then
  asan_dir=${TESSAPLEX_ASAN_DIR:-build-asan}
  if [ ! -f "$asan_dir/CMakeCache.txt" ]; then
    cmake --preset asan -B "$asan_dir"
  fi
  start=$SECONDS
  cmake --build "$asan_dir" --parallel "$jobs"
  echo "Sanitizer build: $((SECONDS - start)) s"

  # Every finding is a failure: ASan and UBSan stop the process, and
  # LeakSanitizer fails it at exit. Leaks of system libraries that are not
  # ours are suppressed in scripts/lsan.supp.
  export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:strict_string_checks=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export QT_QPA_PLATFORM=offscreen
  ctest --test-dir "$asan_dir" --output-on-failure --timeout 600 --parallel "$jobs"
fi

if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  fuzz_dir=${TESSAPLEX_FUZZ_DIR:-build-fuzz}
  if [ ! -f "$fuzz_dir/CMakeCache.txt" ]; then
    cmake --preset fuzz -B "$fuzz_dir"
  fi
  cmake --build "$fuzz_dir" --parallel "$jobs" --target fuzz_targets

  seconds=${FUZZ_SECONDS:-5}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  for target in fuzz_parse_integer fuzz_text_from_file_bytes fuzz_transform fuzz_reconstruct fuzz_analyse fuzz_text_file; do
    # The fuzzer adds what it finds to its corpus folder: give it a copy so
    # the committed seeds stay as they are. A failing input is kept in
    # <fuzz build>/artifacts/ to be replayed: <fuzz build>/fuzz/<target> <file>.
    mkdir -p "$work/$target" "$fuzz_dir/artifacts"
    cp fuzz/corpus/"$target"/* "$work/$target"/
    echo "Fuzzing $target for $seconds s"
    if ! "$fuzz_dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
          -artifact_prefix="$fuzz_dir/artifacts/$target-" "$work/$target" >"$work/$target.log" 2>&1; then
      tail -n 60 "$work/$target.log"
      echo "$target failed; the failing input is in $fuzz_dir/artifacts/" >&2
      exit 1
    fi
    grep -E '^(stat::number_of_executed_units|Done)' "$work/$target.log" || true
  done
fi
