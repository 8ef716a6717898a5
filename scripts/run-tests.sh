#!/usr/bin/env bash
# Sets up, configures, builds and runs every test.
# Usage: scripts/run-tests.sh [--sanitize] [ctest args...]
#        scripts/run-tests.sh --fuzz [seconds per target, default 6]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--fuzz" ]; then
  # Every loader's fuzz target (clang's libFuzzer, ASan and UBSan) on its seed corpus for a
  # fixed time; what it learns goes to a scratch folder, the corpus in the repo stays as it is.
  seconds=${2:-6}
  bash scripts/setup.sh --fuzz
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DKD_FUZZ=ON -DKD_BENCH=OFF >/dev/null
  targets=(prefs prefs_roundtrip waves cities upgrades sounds sprites input_script booster_record)
  cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  for t in "${targets[@]}"; do
    mkdir -p "$scratch/$t"
    echo "fuzz: $t for ${seconds} s"
    if ! build-fuzz/fuzz/fuzz_$t -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=32768 \
        -artifact_prefix="build-fuzz/$t-" "$scratch/$t" "fuzz/corpus/$t" > "$scratch/$t.log" 2>&1; then
      tail -n 40 "$scratch/$t.log"
      echo "fuzz: $t found a fault; the input is in build-fuzz/$t-*" >&2
      exit 1
    fi
    grep -E '^Done' "$scratch/$t.log" || true
  done
  exit 0
fi

bash scripts/setup.sh

build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build=build-asan
  flags=(-DKD_SANITIZE=ON)
fi

jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
