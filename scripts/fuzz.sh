#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the libFuzzer targets with clang (ASan + UBSan) and fuzzes each of them for a while,
# all targets at once, starting from the saved corpus.
#   scripts/fuzz.sh [seconds per target, default 600] [workers per target, default 4] [target...]
# New inputs collect in build/fuzz/corpus/<target>/ (the saved corpus is not touched); crashes
# and broken properties land in build/fuzz/findings/<target>/ and end the script with status 1.
# To shrink a grown corpus into the saved one:
#   scripts/fuzz.sh --merge [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/fuzz

merge=0
if [[ ${1:-} == --merge ]]; then
  merge=1
  shift
else
  seconds=${1:-600}
  workers=${2:-4}
  shift $(($# < 2 ? $# : 2))
fi
targets=("$@")
((${#targets[@]})) || targets=(quantity_text profile_file)

bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DBRIMSOL_BUILD_FUZZ=ON -DBRIMSOL_BUILD_TESTS=OFF -DBRIMSOL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if ((merge)); then
  for t in "${targets[@]}"; do
    saved=$root/fuzz/corpus/$t
    mkdir -p "$saved.new"
    "$build/fuzz/fuzz_$t" -merge=1 "$saved.new" "$saved" "$build/corpus/$t"
    rm -rf "$saved" && mv "$saved.new" "$saved"
    echo "$t: $(find "$saved" -mindepth 1 -maxdepth 1 | wc -l) inputs in fuzz/corpus/$t"
  done
  exit 0
fi

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t" "$build/logs/$t"
  (
    cd "$build/logs/$t"
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -jobs="$workers" -workers="$workers" \
      -artifact_prefix="$build/findings/$t/" -print_final_stats=1 \
      "$build/corpus/$t" "$root/fuzz/corpus/$t" >/dev/null 2>&1
  ) &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
done

for t in "${targets[@]}"; do
  runs=$(grep -h '^stat::number_of_executed_units' "$build/logs/$t"/fuzz-*.log 2>/dev/null |
           awk '{s += $2} END {print s + 0}')
  findings=$(find "$build/findings/$t" -type f | wc -l)
  echo "$t: $runs executions, $findings findings (logs in $build/logs/$t)"
  ((findings == 0)) || status=1
done
exit $status
