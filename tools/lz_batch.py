#!/usr/bin/env python3
"""Compresses many files with Yay0 or Yaz0 in one run.

    lz_batch.py LIST

Each non-empty line of LIST is

    FORMAT IN OUT [--literal-only] [--max-length N] [--min-distance D]

with FORMAT "yay0" or "yaz0"; IN is compressed into OUT as tools/yay0.py or
tools/yaz0.py would with the same options. Starting Python once for a whole
set of test inputs is much cheaper than once per file.
"""
import argparse
import os
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import yay0  # noqa: E402
import yaz0  # noqa: E402

ENCODERS = {"yay0": yay0.encode, "yaz0": yaz0.encode}


def job_parser():
    ap = argparse.ArgumentParser(prog="lz_batch.py line", add_help=False)
    ap.add_argument("format", choices=sorted(ENCODERS))
    ap.add_argument("input")
    ap.add_argument("output")
    ap.add_argument("--literal-only", action="store_true")
    ap.add_argument("--max-length", type=int, default=yaz0.MAX_LEN)
    ap.add_argument("--min-distance", type=int, default=1)
    return ap


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("list")
    a = ap.parse_args(argv)
    parser = job_parser()
    with open(a.list, "r", encoding="utf-8") as f:
        lines = [line for line in f.read().splitlines() if line.strip()]
    for line in lines:
        job = parser.parse_args(shlex.split(line))
        with open(job.input, "rb") as f:
            data = f.read()
        packed = ENCODERS[job.format](data, job.literal_only, job.max_length, job.min_distance)
        with open(job.output, "wb") as f:
            f.write(packed)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
