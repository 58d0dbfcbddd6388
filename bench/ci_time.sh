#!/usr/bin/env bash
# What CI pays for `make test` on a small machine: a fresh clone, built and
# tested on two pinned cores with the compiler cache off. It takes the better
# part of an hour, so `make bench` (bench/run_all.sh runs bench_* programs
# only) does not run it.
set -uo pipefail

usage() {
  cat <<'EOF'
Usage: bench/ci_time.sh [--cores A,B] [--keep] [--work DIR] [CHECKOUT]

Clones CHECKOUT (default: the checkout this script is in) with
`git clone --no-local` into a fresh folder, then runs `make build-test` and
`make test` there pinned to two cores (taskset -c A,B; default 0,1) with
JOBS=2 and CCACHE_DISABLE=1, and prints:
  the build time (packages, configure, compile), the test time (ctest),
  the total, each with its processor time; the load average at the start
  and the end; the ten slowest ctest entries; the size of build-test/ on
  disk and of its linked programs and libraries; ctest's summary line.

  --cores A,B  the two cores to pin to (default 0,1)
  --work DIR   clone into DIR/ci-time-XXXX instead of the system's temporary
               folder
  --keep       keep the clone (its path is printed); else it is removed
  -h, --help   this text

The exit status is make's: 0 when the build and every test passed.
EOF
}

cores=0,1
keep=0
work=${TMPDIR:-/tmp}
source_tree=
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --cores) cores=${2:?--cores needs A,B}; shift 2 ;;
    --work) work=${2:?--work needs a folder}; shift 2 ;;
    --keep) keep=1; shift ;;
    -*) echo "ci_time.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) source_tree=$1; shift ;;
  esac
done
[ -n "$source_tree" ] || source_tree=$(dirname "$0")/..
source_tree=$(cd "$source_tree" && pwd) || exit 2
if ! [[ "$cores" =~ ^[0-9]+,[0-9]+$ ]]; then
  echo "ci_time.sh: --cores takes two core numbers, as 0,1" >&2
  exit 2
fi

clone=$(mktemp -d "$work/ci-time-XXXX")
cleanup() { [ "$keep" = 1 ] || rm -rf "$clone"; }
trap cleanup EXIT
git clone -q --no-local "$source_tree" "$clone/src" || exit 1
cd "$clone/src" || exit 1
echo "Clone of $source_tree at $(git rev-parse --short HEAD) in $clone/src"

# The processor time of a command and everything it started (user + system),
# as /usr/bin/time measures it, into the named file.
timed() {
  local out=$1; shift
  /usr/bin/time -f '%e %U %S' -o "$out" "$@"
}

export CCACHE_DISABLE=1 JOBS=2
log=$clone/test.log
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
timed "$clone/build.time" taskset -c "$cores" make build-test >"$clone/build.log" 2>&1
build_status=$?
test_status=1
if [ "$build_status" = 0 ]; then
  timed "$clone/test.time" taskset -c "$cores" make test 2>&1 | tee "$log"
  test_status=${PIPESTATUS[0]}
else
  tail -30 "$clone/build.log"
  echo "0 0 0" >"$clone/test.time"
fi
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

# time's last line holds the figures (a failed command's status line comes
# first).
read -r bw bu bs < <(tail -1 "$clone/build.time")
read -r tw tu ts < <(tail -1 "$clone/test.time")
minutes() { awk -v s="$1" 'BEGIN {printf "%d min %02d s", s / 60, s % 60}'; }
cpu() { awk -v u="$1" -v s="$2" 'BEGIN {printf "%.0f", u + s}'; }
echo
echo "Cores $cores, load average at start / end: $load_start / $load_end"
echo "Build (packages, configure, compile): $(minutes "$bw") ($(cpu "$bu" "$bs") s processor)"
echo "Tests (ctest):                        $(minutes "$tw") ($(cpu "$tu" "$ts") s processor)"
echo "Total:                                $(minutes "$(awk -v a="$bw" -v b="$tw" 'BEGIN {print a + b}')")"
costs=build-test/Testing/Temporary/CTestCostData.txt
if [ -f "$costs" ]; then
  echo "Ten slowest ctest entries (seconds):"
  sed '/^---/,$d' "$costs" | sort -k3 -g -r | head -10 | awk '{printf "  %8.1f  %s\n", $3, $1}'
fi
if [ -d build-test ]; then
  # The linked outputs: test programs, the shared library, the program and
  # its tools (executable files but scripts).
  linked=$(find build-test -path build-test/CMakeFiles -prune -o -type f \
             \( -name '*.so' -o -perm -u+x \) ! -name '*.sh' ! -name '*.py' -printf '%s\n' |
           awk '{s += $1} END {printf "%d", s / 1e6}')
  echo "Test build on disk: $(du -sm build-test | cut -f1) MB (du of build-test), ${linked} MB of it linked programs and libraries"
fi
grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" 2>/dev/null | tail -1
[ "$keep" = 1 ] && echo "Kept: $clone"
[ "$build_status" = 0 ] || exit "$build_status"
exit "$test_status"
