"""The aquarium's fish against tools/aquarium_oracle.py: the program's
trace (the test TraceForTheOracle of the game's test program, named by
PI_TEST_GAME) must equal the oracle's, frame by frame and bit for bit."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
import aquarium_oracle  # noqa: E402

FIELDS = (["process", "timer", "timer_max", "count", "flags", "wall_angle", "yaw", "pitch", "bend", "yaw_step",
           "target_yaw", "target_pitch", "sway_amp", "sway_phase", "rest_yaw", "turn_step", "bob_phase",
           "wind_phase0", "wind_phase1", "x", "y", "z", "speed", "target_speed", "height_offset", "velocity.x",
           "velocity.y", "velocity.z", "flow.x", "flow.y", "flow.z", "draw_offset.y", "wall_dist[0]",
           "wall_dist[1]", "wall_dist[2]", "wall_dist[3]", "animation speed"])


def program_traces(program):
    """{(fish, seed): (flow angle, player area, frame counter, player's
    position, [lines])} from the program."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "trace.txt")
        env = dict(os.environ, PI_AQUARIUM_TRACE=path)
        run = subprocess.run([program, "--gtest_filter=Aquarium.TraceForTheOracle"], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
        if run.returncode != 0 or not os.path.exists(path):
            raise AssertionError("the trace test failed:\n" + run.stdout.decode(errors="replace")[-3000:])
        with open(path) as f:
            lines = f.read().splitlines()
    out, key = {}, None
    for line in lines:
        p = line.split()
        if p[0] == "room":
            key = ("room", int(p[3]))
            out[key] = (int(p[5]), int(p[7]), int(p[9]), tuple(int(k) for k in p[11:]), [])
        elif p[0] == "fish":
            key = (int(p[1]), int(p[3]))
            player = tuple(struct.unpack("<f", struct.pack("<I", int(v, 16)))[0] for v in p[11:14])
            out[key] = (int(p[5]), int(p[7]), int(p[9]), player, [])
        else:
            out[key][4].append(line)
    return out


def named_in_order(lines):
    """The lines with each process named by the order it first appears in:
    the program names a family's processes by the order it met them, the
    oracle by their own names."""
    names, out = {}, []
    for line in lines:
        p = line.split(" ", 3)
        p[2] = names.setdefault(p[2], "process%d" % len(names))
        out.append(" ".join(p))
    return out


class OracleTrace(unittest.TestCase):
    def test_each_fish_follows_the_oracle_frame_by_frame(self):
        program = os.environ.get("PI_TEST_GAME")
        if not program:
            self.skipTest("PI_TEST_GAME names no test program")
        traces = program_traces(program)
        self.assertGreaterEqual(len([k for k in traces if k[0] != "room"]), 7)
        fish_traces = {k: v for k, v in traces.items() if k[0] != "room"}
        for (fish, seed), (flow, area, counter, player, got) in sorted(fish_traces.items()):
            want = named_in_order(aquarium_oracle.trace(fish, seed, len(got) - 1, flow, area, counter, player))
            got = named_in_order(got)
            processes = set()
            for g, w in zip(got, want):
                processes.add(w.split()[2])
                if g != w:
                    gp, wp = g.split(), w.split()
                    frame = gp[1]
                    diffs = ["%s %s (oracle %s)" % (FIELDS[i - 2], gp[i], wp[i])
                             for i in range(2, len(wp)) if gp[i] != wp[i]]
                    self.fail("fish %d seed %d frame %s: %s" % (fish, seed, frame, "; ".join(diffs)))
            self.assertEqual(len(got), len(want))
            # The run reached more than the cruise it starts in (the fossil
            # fish has no other process).
            if fish != 31:
                self.assertGreater(len(processes), 1, "fish %d stayed in %s" % (fish, processes))

    def test_fish_of_one_tank_together_follow_the_oracle(self):
        """The weed pass and the fish-to-fish pass over the river tank's
        fish, frame by frame."""
        program = os.environ.get("PI_TEST_GAME")
        if not program:
            self.skipTest("PI_TEST_GAME names no test program")
        rooms = {k: v for k, v in program_traces(program).items() if k[0] == "room"}
        self.assertGreaterEqual(len(rooms), 1)
        for (_, seed), (flow, area, counter, kinds, got) in sorted(rooms.items()):
            want = named_in_order(aquarium_oracle.room_trace(kinds, seed, len(got) // len(kinds) - 1, flow, area,
                                                             counter))
            got = named_in_order(got)
            touched = 0
            for g, w in zip(got, want):
                touched += int(w.split()[6]) & 0x120 != 0
                if g != w:
                    gp, wp = g.split(), w.split()
                    diffs = ["%s %s (oracle %s)" % (FIELDS[i - 2], gp[i], wp[i])
                             for i in range(2, len(wp)) if gp[i] != wp[i]]
                    self.fail("room seed %d frame/fish %s: %s" % (seed, gp[1], "; ".join(diffs)))
            self.assertEqual(len(got), len(want))
            # The fish met each other or the weeds, not only the walls.
            self.assertGreater(touched, 0)


if __name__ == "__main__":
    unittest.main()
