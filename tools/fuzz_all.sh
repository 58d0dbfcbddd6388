#!/usr/bin/env bash
# Builds the libFuzzer targets as `make fuzz` does and runs each for SECONDS,
# then prints per target the executions, executions per second, coverage and
# any crash with the command that reproduces it (a unit slower than
# libFuzzer's limit is named as slow, and fails nothing). Not part of the
# tests (they run each target's code on its seeds alone).
#
#   tools/fuzz_all.sh [--built] SECONDS [TARGET...]
#
# JOBS (default 3) is passed to the build; --built skips it (`make fuzz`
# runs every target for a few seconds that way after building them, so a
# target that cannot start is seen at once). Everything a run makes lies under
# build-fuzz/runs/TARGET/: seeds/ (made by tools/fuzz_seeds.sh from the
# fixture builders, never checked in), corpus/ (what the fuzzer keeps; later runs go on from it),
# log and any crash-*, leak-*, oom-*, timeout-* or slow-unit-* input.
set -u -o pipefail

case "${1:-}" in
    --help|-h)
        echo "usage: $0 [--built] SECONDS [TARGET...]"
        echo
        sed -n '2,/^set -u/{/^set -u/d;s/^# \{0,1\}//;p}' "$0"
        exit 0;;
esac
built=0
if [ "${1:-}" = --built ]; then
    built=1
    shift
fi
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -eq 0 ]; then
    echo "usage: $0 [--built] SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
tools=$root/tools

mkdir -p "$build"
if [ $built -eq 0 ]; then
    make -C "$root" fuzz-build JOBS="${JOBS:-3}" >"$build/make.log" 2>&1 || {
        echo "build failed; see $build/make.log" >&2
        tail -20 "$build/make.log" >&2
        exit 1
    }
fi

# --- Runs ---------------------------------------------------------------------
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for b in "$build"/fuzz/fuzz_*; do
        [ -f "$b" ] && [ -x "$b" ] && targets+=("$(basename "$b")")
    done
fi

status=0
printf '%-26s %12s %10s %8s %8s  %s\n' target executions exec/s cov corpus result
for t in "${targets[@]}"; do
    bin=$build/fuzz/$t
    if [ ! -x "$bin" ]; then
        printf '%-26s not built\n' "$t"
        status=1
        continue
    fi
    dir=$build/runs/$t
    rm -rf "$dir/seeds"
    mkdir -p "$dir/seeds" "$dir/corpus"
    "$tools/fuzz_seeds.sh" "$t" "$dir/seeds" || echo "($t: a seed builder failed)" >&2
    log=$dir/log
    (cd "$dir" && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
        SDL_AUDIODRIVER=dummy "$bin" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/" \
        -timeout=25 -rss_limit_mb=4096 "$dir/corpus" "$dir/seeds" >"$log" 2>&1)
    rc=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
    corp=$(grep -oE 'corp: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
    # A unit slower than libFuzzer's report limit is written as slow-unit-*
    # and the run goes on: it is named, not counted as a failure.
    written=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log")
    artifact=$(grep -v '/slow-unit-[^/]*$' <<<"$written" | tail -1)
    slow=$(grep '/slow-unit-[^/]*$' <<<"$written" | tail -1)
    if [ $rc -eq 0 ] && [ -z "$artifact" ]; then
        result=ok
        [ -n "$slow" ] && result="ok, slow unit ($(sed -n 's/^Slowest unit: \([0-9]* s\).*/\1/p' "$log" | tail -1))"
    else
        status=1
        what=$(grep -m1 -oE 'ERROR: [A-Za-z]+: [^ ]+( [^ ]+)?|deadly signal|runtime error: .*|ERROR: libFuzzer: [a-z-]+' "$log")
        result="CRASH (${what:-exit $rc})"
    fi
    printf '%-26s %12s %10s %8s %8s  %s\n' "$t" "${execs:--}" "${rate:--}" "${cov:--}" "${corp:--}" "$result"
    if [ -n "$artifact" ]; then
        echo "    reproduce: $bin $artifact"
        echo "    log:       $log"
    elif [ -n "$slow" ]; then
        echo "    slow:      $bin $slow"
    fi
done
exit $status
