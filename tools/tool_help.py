"""Answers --help (or -h) for the tools that read their arguments by hand.

Each such tool calls answer_help(__name__, __doc__) right after its own
description, before it imports anything heavy, reads its arguments or
writes a file: asked for help, it prints its usage (the description, which
gives its command lines) and ends with status 0, having written nothing.
Imported by another tool or a test, it does nothing.

  tool_help.py --help      this text
"""
import os
import sys


def wants_help(argv):
    return any(a in ("--help", "-h") for a in argv[1:])


def answer_help(name, doc, argv=None):
    argv = sys.argv if argv is None else argv
    if name != "__main__" or not wants_help(argv):
        return
    print(f"usage: {os.path.basename(argv[0])} (see below)")
    print()
    print((doc or "").strip())
    sys.exit(0)


answer_help(__name__, __doc__)
