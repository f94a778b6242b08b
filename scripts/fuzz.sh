#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the whole project instrumented for
# coverage, with AddressSanitizer and UndefinedBehaviorSanitizer) and runs one
# target, or all of them side by side, for the given seconds.
# usage: scripts/fuzz.sh [TARGET|all] [SECONDS]      (default: all 60)
#   targets: model_open model_add model_viewer help_text formula_eval playback_script obj_import format_import
# Seeds are read from fuzz/corpus/TARGET; what the fuzzer adds goes to
# build-fuzz/corpus/TARGET, findings to build-fuzz/findings/TARGET/ and each
# run's log to build-fuzz/logs/TARGET.log. The status is 1 when any target
# found a crash, a sanitizer report, a failed check or a hang.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${GRANI_FUZZ_BUILD:-$top/build-fuzz}
which=${1:-all}
seconds=${2:-60}

targets=$(sed -n 's/^set(GRANI_FUZZ_TARGETS \(.*\))$/\1/p' "$top/fuzz/targets.cmake")
if [ "$which" = all ]; then
  chosen=$targets
elif [[ " $targets " == *" $which "* ]]; then
  chosen=$which
else
  echo "unknown target '$which'; one of: $targets, or all" >&2
  exit 2
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$top/fuzz/coverage_ignore.txt" -DGRANI_SANITIZE=ON -DGRANI_FUZZ=ON \
  -DGRANI_TESTS=OFF -DGRANI_BENCH=OFF -DGRANI_SDL=OFF >/dev/null
cmake --build "$build" --target $(for t in $chosen; do echo "fuzz_$t"; done) -j "$(nproc)"

# The longest input worth trying, per target.
max_len() {
  case $1 in
    model_*) echo 40000 ;;
    help_text) echo 8192 ;;
    formula_eval) echo 300 ;;
    obj_import | format_import) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

run() {
  local t=$1
  mkdir -p "$build/corpus/$t" "$build/findings/$t" "$build/logs"
  local dict=()
  case $t in model_*) dict=(-dict="$top/fuzz/dict/model.dict") ;; esac
  [ -f "$top/fuzz/dict/$t.dict" ] && dict=(-dict="$top/fuzz/dict/$t.dict")
  ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$(max_len "$t")" -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$build/findings/$t/" "$build/corpus/$t" "$top/fuzz/corpus/$t" \
      >"$build/logs/$t.log" 2>&1
}

declare -A pids
for t in $chosen; do
  run "$t" &
  pids[$t]=$!
done
status=0
for t in $chosen; do
  if wait "${pids[$t]}"; then result=ok; else result=FAILED; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -1)
  echo "fuzz $t: $result, ${runs:-?} runs in ${seconds} s (log: $build/logs/$t.log)"
  [ "$result" = ok ] || grep -m 5 -E 'ERROR|runtime error|check failed|Test unit written' "$build/logs/$t.log" || true
done
exit $status
