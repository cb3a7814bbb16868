#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them. Each benchmark measures a piece of the program
# side by side with its floor in the same run (repetitions interleaved at random, medians
# compared), because absolute times on a shared machine are noisy; each prints its ratio.
#   bench/run.sh [section ...]     sections: model window startup convert log follow forecast
#                                  (all when none is named)
# The build goes to build-bench/ (or $FMC_BENCH_BUILD_DIR). Extra benchmark options can be
# passed in $FMC_BENCH_ARGS, for example --benchmark_repetitions=30.
# The window and the start-up need Qt and build in build-bench-win/ (or $FMC_BENCH_GUI_BUILD_DIR);
# the start-up runs each probe $FMC_STARTUP_RUNS times (20), offscreen and in an Xvfb server: the
# program, its controls as plain Qt widgets (the floor of its goal) and an empty window.
# convert generates a log of $FMC_CONVERT_ROWS rows (10 million) with one resistance per row and
# a kiln log of $FMC_CONVERT_KILN_ROWS rows (2 million) with four probes and the kiln air in the
# build folder, and runs fmc-convert on each $FMC_CONVERT_RUNS times (5) against the floor, beside
# Miller (mlr, installed from Debian's archive when missing) and Python's csv module reading and
# writing the same log; with $FMC_BENCH_MODEL_REV (a commit) it also measures a fmc-convert built
# with the moisture model of that commit, with $FMC_BENCH_CONVERT_REV (a commit) the whole
# fmc-convert of that commit.
# log measures fmc-log in the offscreen platform: opening a kiln log of $FMC_LOG_ROWS rows
# (1 million; three wood probes, an EMC wafer and the kiln air, generated in build-bench-win/)
# until its chart is painted, against fmc-convert on the same log, $FMC_LOG_RUNS times (10)
# alternating, with its peak memory against the empty window's; then the chart's repaint with a
# log of a million rows against one of a thousand.
# follow measures fmc-log following a log in the offscreen platform: $FMC_FOLLOW_APPENDS rows (60)
# appended one at a time to a followed kiln log of $FMC_FOLLOW_ROWS rows (1 million) and to one of
# a thousand, each until read and painted, the two taking turns; then the memory a day of rows
# (1440, fed fast) adds to the long one. FMC_FOLLOW_COUNTING=wettest: the wettest probe counts.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${FMC_BENCH_BUILD_DIR:-$root/build-bench}
jobs=${FMC_BENCH_JOBS:-2}
sections=("$@")
if [ ${#sections[@]} -eq 0 ]; then
  sections=(model window startup convert log follow forecast)
fi

# The model needs neither Qt nor the tests.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFMC_BUILD_TESTS=OFF -DFMC_BUILD_GUI=OFF \
  -DFMC_BUILD_BENCH=ON >/dev/null
gui_build=${FMC_BENCH_GUI_BUILD_DIR:-$root/build-bench-win}
configure_gui() {
  cmake -S "$root" -B "$gui_build" -DCMAKE_BUILD_TYPE=Release -DFMC_BUILD_TESTS=OFF \
    -DFMC_BUILD_GUI=ON -DFMC_BUILD_BENCH=ON >/dev/null
}

# Miller, a reference point for the convert section only: neither the program nor its tests use
# it. Installed from Debian's archive when missing (as root, or through sudo); without it the
# section goes on without Miller's figures.
ensure_miller() {
  command -v mlr >/dev/null 2>&1 && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "bench/run.sh: mlr is missing and I am neither root nor have sudo" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "installing Miller from Debian's archive (for the comparison only)"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q >/dev/null &&
    "${sudo[@]}" apt-get install -y -q --no-install-recommends miller >/dev/null &&
    command -v mlr >/dev/null 2>&1
}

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
    window)
      echo "== window: one input event against writing the same texts into plain widgets =="
      configure_gui
      cmake --build "$gui_build" -j"$jobs" --target bench_window >/dev/null
      # shellcheck disable=SC2086 # extra options split on purpose
      QT_QPA_PLATFORM=offscreen "$gui_build/bench/bench_window" "${common[@]}" ${FMC_BENCH_ARGS:-}
      ;;
    startup)
      echo "== start-up until the window's first paint against the same controls as plain Qt"
      echo "   widgets and against an empty Qt window =="
      configure_gui
      cmake --build "$gui_build" -j"$jobs" --target bench_startup_probe bench_startup_plain \
        bench_startup_bare >/dev/null
      probes=(--runs "${FMC_STARTUP_RUNS:-20}" "$gui_build/bench/bench_startup_probe"
              "$gui_build/bench/bench_startup_plain" "$gui_build/bench/bench_startup_bare")
      QT_QPA_PLATFORM=offscreen python3 bench/startup.py "${probes[@]}"
      xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
        python3 bench/startup.py "${probes[@]}"
      ;;
    convert)
      echo "== convert: fmc-convert on two generated logs against copying the same bytes, beside"
      echo "   Miller and Python's csv =="
      cmake --build "$build" -j"$jobs" --target bench_convert bench_convert_log bench_convert_copy \
        fmc-convert >/dev/null
      rows=${FMC_CONVERT_ROWS:-10000000}
      log="$build/convert-$rows.csv"
      if [ ! -s "$log" ]; then
        "$build/bench/bench_convert_log" "$log" "$rows"
      fi
      kiln_rows=${FMC_CONVERT_KILN_ROWS:-2000000}
      kiln_log="$build/convert-kiln-$kiln_rows.csv"
      if [ ! -s "$kiln_log" ]; then
        "$build/bench/bench_convert_log" --kiln "$kiln_log" "$kiln_rows"
      fi
      others=()
      if [ -n "${FMC_BENCH_MODEL_REV:-}" ]; then
        # The same tree with the model of another commit, in a folder of its own.
        rev=$(git rev-parse --short "$FMC_BENCH_MODEL_REV")
        alt="$build-model-$rev"
        rm -rf "$alt/src"
        mkdir -p "$alt/src"
        git ls-files -z | xargs -0 cp --parents -t "$alt/src"
        # (Older commits kept the model in model/.)
        git show "$rev:core/Moisture.cpp" >"$alt/src/core/Moisture.cpp" 2>/dev/null ||
          git show "$rev:model/Moisture.cpp" >"$alt/src/core/Moisture.cpp"
        cmake -S "$alt/src" -B "$alt/build" -DCMAKE_BUILD_TYPE=Release -DFMC_BUILD_TESTS=OFF \
          -DFMC_BUILD_GUI=OFF -DFMC_BUILD_BENCH=ON >/dev/null
        cmake --build "$alt/build" -j"$jobs" --target bench_convert fmc-convert >/dev/null
        others+=("model-$rev=$alt/build/convert/fmc-convert")
      fi
      if [ -n "${FMC_BENCH_CONVERT_REV:-}" ]; then
        # fmc-convert as a whole as it was at another commit, measured beside today's.
        rev=$(git rev-parse --short "$FMC_BENCH_CONVERT_REV")
        before="$build-convert-$rev"
        rm -rf "$before/src"
        mkdir -p "$before/src"
        git archive "$rev" | tar -x -C "$before/src"
        cmake -S "$before/src" -B "$before/build" -DCMAKE_BUILD_TYPE=Release \
          -DFMC_BUILD_TESTS=OFF -DFMC_BUILD_GUI=OFF -DFMC_BUILD_BENCH=OFF >/dev/null
        cmake --build "$before/build" -j"$jobs" --target fmc-convert >/dev/null
        others+=("convert-$rev=$before/build/convert/fmc-convert")
      fi
      # shellcheck disable=SC2086 # extra options split on purpose
      "$build/bench/bench_convert" "${common[@]}" ${FMC_BENCH_ARGS:-}
      if [ -n "${FMC_BENCH_MODEL_REV:-}" ]; then
        echo "-- the same with the model of $rev --"
        # shellcheck disable=SC2086
        "$alt/build/bench/bench_convert" "${common[@]}" ${FMC_BENCH_ARGS:-}
      fi
      references=(--python-csv)
      if ensure_miller; then
        references+=(--mlr "$(command -v mlr)")
        echo "Miller: $(mlr --version)"
      else
        echo "bench/run.sh: going on without Miller" >&2
      fi
      echo "Python: $(python3 --version 2>&1)"
      programs=("$build/bench/bench_convert_copy" "$(command -v cat)" "$build/convert/fmc-convert")
      echo "-- the log with one resistance per row --"
      python3 bench/convert.py --runs "${FMC_CONVERT_RUNS:-5}" --kind single "${references[@]}" \
        "$log" "$rows" "${programs[@]}" "${others[@]}"
      echo "-- the kiln log: four probes and the kiln air --"
      python3 bench/convert.py --runs "${FMC_CONVERT_RUNS:-5}" --kind kiln "${references[@]}" \
        "$kiln_log" "$kiln_rows" "${programs[@]}" "${others[@]}"
      ;;
    log)
      echo "== log: fmc-log opening a kiln log until its chart is painted, against fmc-convert on"
      echo "   the same log; its memory beyond the empty window's; the chart's repaint with a"
      echo "   million rows against a thousand (offscreen) =="
      configure_gui
      cmake --build "$gui_build" -j"$jobs" --target bench_log_open bench_log_chart \
        bench_convert_log fmc-convert >/dev/null
      rows=${FMC_LOG_ROWS:-1000000}
      log="$gui_build/log-kiln-$rows.csv"
      if [ ! -s "$log" ]; then
        "$gui_build/bench/bench_convert_log" --kiln --calendar "$log" "$rows"
      fi
      QT_QPA_PLATFORM=offscreen python3 bench/log_open.py --runs "${FMC_LOG_RUNS:-10}" \
        "$gui_build/bench/bench_log_open" "$gui_build/convert/fmc-convert" "$log" "$rows"
      # shellcheck disable=SC2086 # extra options split on purpose
      QT_QPA_PLATFORM=offscreen "$gui_build/bench/bench_log_chart" "${common[@]}" \
        ${FMC_BENCH_ARGS:-}
      ;;
    forecast)
      echo "== forecast: the drying forecast on a million rows against a thousand =="
      cmake --build "$build" -j"$jobs" --target bench_forecast >/dev/null
      # shellcheck disable=SC2086 # extra options split on purpose
      "$build/bench/bench_forecast" "${common[@]}" ${FMC_BENCH_ARGS:-}
      ;;
    follow)
      echo "== follow: fmc-log following a log, a row appended until painted, with a million rows"
      echo "   against a thousand; the memory a day of rows adds (offscreen) =="
      configure_gui
      cmake --build "$gui_build" -j"$jobs" --target bench_log_follow >/dev/null
      QT_QPA_PLATFORM=offscreen "$gui_build/bench/bench_log_follow" "${FMC_FOLLOW_ROWS:-1000000}" \
        1000 "${FMC_FOLLOW_APPENDS:-60}" 1440
      ;;
    *)
      echo "bench/run.sh: unknown section '$section' (known: model window startup convert log" \
        "follow forecast)" >&2
      exit 2
      ;;
  esac
done
