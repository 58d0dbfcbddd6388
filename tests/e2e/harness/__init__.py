"""The end-to-end harness: runs the program on a synthetic disc with an
input script and checks what the runs printed, drew and saved.

    base        the source tree's places, card names, what no run may print
    lines       the expected lines of a log and how they are matched
    logs        readers of the program's log lines (positions, pockets, dumps)
    cards       readers of the card files a run leaves
    running     running the program: prepared files, the X server, the
                frame watch, one run of a stage and its follow-up
    instances   the stages of several programs at once (multiplayer)
    stage_run   a stage's runs and the checks every stage makes
    pixels, text, pictures, world
                the picture checks: colours, lines of text, windows and
                panels, and things placed in the world by the camera
    checks/     the checks of single stages, by subject
    stages/     the table of stages, by subject
"""
import os
import sys

# The disc builder, the card tool and the card layout live in tools/.
_SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(_SOURCE, "tools"))
