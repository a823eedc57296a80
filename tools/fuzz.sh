#!/usr/bin/env bash
# Fuzzes the ZIP reader with libFuzzer (clang, AddressSanitizer, UndefinedBehaviorSanitizer).
#   tools/fuzz.sh [SECONDS]        default 1800; one job on one core
# Working corpus: build/fuzz/corpus, seeded from tests/fuzz/seeds and ../shared/corpus/real where it exists.
# Findings land in build/fuzz/artifacts; a fixed one goes to tests/fuzz/seeds as a regression seed.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh fuzz

seconds=${1:-1800}
build=${DORAR_BUILD:-build}/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DDORAR_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_unzip

mkdir -p "$build/corpus" "$build/artifacts"
seeds=(tests/fuzz/seeds)
[ -d ../shared/corpus/real ] && seeds+=(../shared/corpus/real)
"$build/tests/fuzz/fuzz_unzip" "$build/corpus" "${seeds[@]}" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1
