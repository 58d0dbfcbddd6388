"""The hostile disc's stage: one run, drawn only where it takes a picture,
on a disc whose every skeleton, list, animation and material animation
overruns its tables. The sanitizers' reports and the crash guard's line are
among what no run may print (base.FORBIDDEN); here each object refused is
named once, and the scenes' frames keep coming to the script's end."""
import os
import tempfile

import make_e2e_disc

from ..base import Failure, STAGES
from ..lines import check_log
from ..pictures import check_shots
from ..running import run_once, run_times, stage_ended

REFUSED = " does not fit its tables; not used"


def refusals(lines):
    """The lines that name a refused object, in order."""
    return [line.rstrip("\n") for line in lines if line.startswith("[PC] ") and line.rstrip("\n").endswith(REFUSED)]


def check_refused_once(out_lines, err_lines, name):
    """No object is named twice."""
    seen = set()
    for line in refusals(out_lines + err_lines):
        if line in seen:
            raise Failure("%s named a refused object twice: %r" % (name, line))
        seen.add(line)


def run_hostile(program, name, keep):
    stage = STAGES[name]
    del run_times[:]
    root = tempfile.mkdtemp(prefix="pi-e2e-%s-" % name)
    try:
        folder = os.path.join(root, "fast")
        run_name = "%s fast run" % name
        out_lines, err_lines = run_once(program, stage, folder, True)
        check_log(stage, out_lines, err_lines, run_name)
        check_refused_once(out_lines, err_lines, run_name)
        check_shots(stage, folder, run_name)
    except (Failure, make_e2e_disc.FixtureError) as e:
        return stage_ended(name, root, keep, e)
    return stage_ended(name, root, keep)
