#!/usr/bin/env python3
"""Inverse exponents from Python's pow(e, -1, phi).

Usage: pswd_inverse_oracle.py OUT E,PHI...
Writes one line per pair to OUT: the inverse, or 0 when there is none.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

import sys


def main():
    with open(sys.argv[1], "w") as out:
        for pair in sys.argv[2:]:
            e, phi = (int(v) for v in pair.split(","))
            try:
                d = pow(e, -1, phi)
            except ValueError:
                d = 0
            out.write("%d\n" % d)


if __name__ == "__main__":
    main()
