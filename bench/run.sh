#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them. Each benchmark measures a piece of the program
# side by side with its floor in the same run (repetitions interleaved at random, medians
# compared), because absolute times on a shared machine are noisy; each prints its ratio.
#   bench/run.sh [section ...]     sections: model (all when none is named)
# The build goes to build-bench/ (or $FMC_BENCH_BUILD_DIR). Extra benchmark options can be
# passed in $FMC_BENCH_ARGS, for example --benchmark_repetitions=30.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${FMC_BENCH_BUILD_DIR:-$root/build-bench}
jobs=${FMC_BENCH_JOBS:-2}
sections=("$@")
if [ ${#sections[@]} -eq 0 ]; then
  sections=(model)
fi

# The model needs neither Qt nor the tests.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFMC_BUILD_TESTS=OFF -DFMC_BUILD_GUI=OFF \
  -DFMC_BUILD_BENCH=ON >/dev/null

echo "== machine =="
echo "cpu:      $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1) ($(nproc) cores)"
echo "system:   $(uname -sr)"
echo "compiler: $(${CXX:-c++} --version | head -n 1)"

common=(--benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
        --benchmark_report_aggregates_only=true)

for section in "${sections[@]}"; do
  case "$section" in
    model)
      echo "== model: CalcMC against one table read per call =="
      cmake --build "$build" -j"$jobs" --target bench_model >/dev/null
      # shellcheck disable=SC2086 # extra options split on purpose
      "$build/bench/bench_model" "${common[@]}" ${FMC_BENCH_ARGS:-}
      ;;
    *)
      echo "bench/run.sh: unknown section '$section' (known: model)" >&2
      exit 2
      ;;
  esac
done
