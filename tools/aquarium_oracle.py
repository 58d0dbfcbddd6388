#!/usr/bin/env python3
"""An independent model of one aquarium fish, in binary32 arithmetic: the
shared generator, the 16-bit sine and arc-tangent tables, the easing
routines, and one fish alone in its tank: the plain family's (the base
processes: rest, cruise, turn, bottom peck; the tank walls and rocks, the
current, the wall steering and the body wind) and the other families'
(their own processes and moves over the same walls and current), the
piranha's peck at the player, and several fish of one tank together with
the weed pass and the fish-to-fish pass (room_trace). It prints one line a
frame, the same lines the aquarium's trace test writes from the program, so
that the two can be compared bit for bit.

    aquarium_oracle.py --fish N --seed S [--frames F] [--flow-angle A]
                       [--player-area T] [--player X,Y,Z]

--fish        the fish (the plain family: 12, 17, 18, 19, 20, 24; the crucian
              carp: 0, 14; the carp: 2, 3, 11; the arowana: 25; the bass: 5-8;
              the fossil fish: 31; the sea fish: 22, 36, 43, 47; the sea
              bream: 37, 38; the catfish: 4, 9; the eel on its rails: 26)
--seed        the generator's state just before the fish is set up
--frames      frames to run (600)
--flow-angle  the tank's current angle (the aquarium actor's, kept fixed)
--player-area the tank the player stands at (-1: none)
--player      the player's position x,y,z (320,40,700)

Every float value is rounded to binary32 after each operation, as the
program computes it; the lines give floats as their bit patterns.
"""
import argparse
import sys

# Every name of the model, as the callers have always found them here.
from aquarium.binary32 import *  # noqa: F401,F403
from aquarium.tank import *  # noqa: F401,F403
from aquarium.base import *  # noqa: F401,F403
from aquarium.crucian import *  # noqa: F401,F403
from aquarium.carp import *  # noqa: F401,F403
from aquarium.arowana import *  # noqa: F401,F403
from aquarium.bass import *  # noqa: F401,F403
from aquarium.fossil import *  # noqa: F401,F403
from aquarium.sea import *  # noqa: F401,F403
from aquarium.eel import *  # noqa: F401,F403
from aquarium.catfish import *  # noqa: F401,F403
from aquarium.traces import *  # noqa: F401,F403


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--fish", type=int, required=True, choices=sorted(TABLE))
    ap.add_argument("--seed", type=lambda v: int(v, 0), required=True)
    ap.add_argument("--frames", type=int, default=600)
    ap.add_argument("--flow-angle", type=lambda v: int(v, 0), default=0)
    ap.add_argument("--player-area", type=int, default=-1)
    ap.add_argument("--player", type=lambda v: tuple(float(x) for x in v.split(",")), default=(320.0, 40.0, 700.0))
    a = ap.parse_args(argv)
    for line in trace(a.fish, a.seed, a.frames, s16(a.flow_angle), a.player_area, 0, a.player):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
