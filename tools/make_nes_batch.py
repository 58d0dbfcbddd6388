#!/usr/bin/env python3
"""Builds several test cartridges with make_nes.py in one run.

usage: make_nes_batch.py LIST
Each line of LIST holds the arguments of one make_nes.py call (output path
first), separated by tabs.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_nes  # noqa: E402


def main():
    with open(sys.argv[1]) as f:
        lines = [line.rstrip("\n") for line in f if line.strip()]
    for line in lines:
        sys.argv = ["make_nes.py"] + line.split("\t")
        make_nes.main()


if __name__ == "__main__":
    main()
