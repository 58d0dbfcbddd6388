#!/bin/bash
# Runs every benchmark program in the folder given, one after another, each
# in the current folder; a failing program fails the run, and the rest still
# run. `make bench` calls it once under one display server for all of them
# (a server started per program costs about a second each).
status=0
for b in "$1"/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "== $name"
  # What each program took, so a slow one shows without a profiler.
  TIMEFORMAT="== $name: %R s wall, %U s user, %S s system"
  time "$b"
  rc=$?
  # Above 128: ended by signal rc - 128 (13 a broken pipe, 11 a crash).
  [ $rc -eq 0 ] || { echo "$b failed (exit status $rc)"; status=1; }
done
exit $status
