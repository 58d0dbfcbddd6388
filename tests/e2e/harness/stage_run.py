"""A stage's runs, the normal one and the fast one, and the checks every
stage makes of them: the log's lines in order, the pictures, the compared
files alike between the runs, the stage's own checks from the table, and the
other renderer's pictures where a stage asks for them."""
import os
import tempfile

import make_e2e_disc

from .base import Failure, STAGES
from .cards import check_cards_settled
from .instances import run_instances_stage
from .lines import check_log, differs_between_runs
from .pictures import check_shots
from . import running
from .running import (
    RUNS, ServerDown, check_shader_mode, compared_part, restart_server, run_once, run_then, run_times, stage_ended)
from .text import shot_covers
from .checks.stores import check_store_shots
from .world import (
    check_creatures, check_fireworks, check_fish_shadows, check_ground, check_hats, check_mailbox_flags, check_marks,
    check_moving_water, check_people, check_scenery, check_shadows, check_sky, check_summoning, check_sunshine,
    check_waving_flag)

# Two renderers drawing one frame: by how much a channel of a pixel may
# differ, and the share of pixels that may differ by more; the renderer
# tests' agreement (each channel within 2 levels for 99.5% of the pixels).
RENDERER_PIXEL_SLACK = 2
RENDERER_DIFFERING_SHARE = 0.005


def renderer_difference(a, b):
    """None when two shots (PPM files' bytes of one size) agree within the
    renderers' slack, else how they differ."""
    if len(a) != len(b):
        return "of other sizes"
    body_a, body_b = a.split(b"\n", 3)[3], b.split(b"\n", 3)[3]
    differing, worst = 0, 0
    for i in range(0, len(body_a), 3):
        d = max(abs(body_a[i] - body_b[i]), abs(body_a[i + 1] - body_b[i + 1]), abs(body_a[i + 2] - body_b[i + 2]))
        if d > RENDERER_PIXEL_SLACK:
            differing += 1
        worst = max(worst, d)
    share = differing / (len(body_a) // 3)
    if share <= RENDERER_DIFFERING_SHARE:
        return None
    return "%.1f%% of their pixels apart by more than %d (up to %d)" % (100 * share, RENDERER_PIXEL_SLACK, worst)


def other_renderer(stage):
    """The renderer a stage's pictures are drawn with once more, to agree with
    its runs': OpenGL's for a stage run on another renderer (--renderer),
    Vulkan's for an OpenGL stage that asks for it ("vulkan"), else None."""
    if running.RENDERER != "opengl":
        return "opengl"
    return "vulkan" if stage.get("vulkan") else None


def check_other_renderer(program, stage, name, folder, first_name, first_shots, renderer):
    """The stage's fast run once more drawn with the other renderer: the
    same log checks and picture checks, the renderer's own start line, and
    its pictures agree with the runs' within the renderers' slack."""
    run_name = "%s %s run" % (name, renderer)
    out_lines, err_lines = run_once(program, stage, folder, True, renderer=renderer)
    check_log(stage, out_lines, err_lines, run_name)
    check_shader_mode(stage, True, out_lines, run_name, renderer=renderer)
    shots = check_shots(stage, folder, run_name)
    for shot in first_shots:
        problem = renderer_difference(first_shots[shot], shots[shot])
        if problem:
            raise Failure("%s and %s drew %s differently: %s" % (first_name, run_name, shot, problem))


def run_stage(program, name, keep):
    stage = STAGES[name]
    if "runner" in stage:
        return stage["runner"](program, name, keep)
    if "instances" in stage:
        return run_instances_stage(program, name, keep)
    del run_times[:]
    root = tempfile.mkdtemp(prefix="pi-e2e-%s-" % name)
    results = []
    try:
        for label, fast in RUNS:
            folder = os.path.join(root, label)
            run_name = "%s %s run" % (name, label)
            out_lines, err_lines = run_once(program, stage, folder, fast)
            check_log(stage, out_lines, err_lines, run_name)
            check_shader_mode(stage, fast, out_lines, run_name)
            check_cards_settled(folder, run_name)
            if "check" in stage:
                stage["check"](out_lines, run_name)
            if "err_check" in stage:
                stage["err_check"](err_lines, run_name)
            if "card_check" in stage:
                stage["card_check"](folder, run_name)
            if "sound_check" in stage:
                stage["sound_check"](folder, run_name)
            if "then" in stage:
                then_out, then_err = run_then(program, stage, folder, fast, run_name)
                stage["then"]["check"](out_lines, then_out, folder, run_name)
                out_lines = out_lines + ["--- the follow-up run\n"] + then_out
                err_lines = err_lines + ["--- the follow-up run\n"] + then_err
            shots = check_shots(stage, folder, run_name)
            check_people(stage, out_lines, folder, run_name)
            check_scenery(stage, out_lines, folder, run_name)
            check_creatures(stage, out_lines, folder, run_name)
            check_sky(stage, out_lines, folder, run_name)
            check_ground(stage, out_lines, folder, run_name)
            check_mailbox_flags(stage, out_lines, folder, run_name)
            check_marks(stage, out_lines, folder, run_name)
            check_hats(stage, out_lines, folder, run_name)
            check_sunshine(stage, out_lines, folder, run_name)
            check_fireworks(stage, out_lines, folder, run_name)
            check_summoning(stage, out_lines, folder, run_name)
            check_fish_shadows(stage, out_lines, folder, run_name)
            check_moving_water(stage, out_lines, folder, run_name)
            check_waving_flag(stage, out_lines, folder, run_name)
            check_shadows(stage, out_lines, folder, run_name)
            check_store_shots(stage, out_lines, folder, run_name)
            for a, b in stage.get("same_shots", []):
                if shots[a] != shots[b]:
                    raise Failure("%s drew %s and %s differently" % (run_name, a, b))
            for a, b in stage.get("different_shots", []):
                if shots[a] == shots[b]:
                    raise Failure("%s drew %s and %s alike" % (run_name, a, b))
            for front, behind, box, least in stage.get("covering_shots", []):
                problem = shot_covers(folder, front, behind, box, least)
                if problem:
                    raise Failure("%s: %s %s" % (run_name, front, problem))
            for path, check in stage.get("file_checks", {}).items():
                full = os.path.join(folder, path)
                problem = check(open(full, encoding="utf-8").read()) if os.path.exists(full) else "missing"
                if problem:
                    raise Failure("%s: %s: %s" % (run_name, path, problem))
            for path in stage.get("gone", []):
                if os.path.exists(os.path.join(folder, path)):
                    raise Failure("%s left %s" % (run_name, path))
            files = {}
            for path in stage["compare"]:
                if not os.path.exists(os.path.join(folder, path)):
                    raise Failure("%s wrote no %s" % (run_name, path))
                with open(os.path.join(folder, path), "rb") as f:
                    files[path] = compared_part(path, f.read())
            # A stage that waits for another thread ("varies": line starts)
            # holds the script for as many frames as that thread takes: the
            # lines those frames print, and that thread's, are left out.
            varies = tuple(stage.get("varies", ()))
            log = [line for line in out_lines + ["--- standard error\n"] + err_lines
                   if not differs_between_runs(line) and not (varies and line.startswith(varies))]
            results.append((run_name, shots, files, log))
        first_name, first_shots, first_files, first_log = results[0]
        for other_name, shots, files, log in results[1:]:
            for shot in first_shots:
                if shots[shot] != first_shots[shot]:
                    raise Failure("%s and %s drew %s differently" % (first_name, other_name, shot))
            for path in first_files:
                if files[path] != first_files[path]:
                    raise Failure("%s and %s wrote different %s" % (first_name, other_name, path))
            if log != first_log:
                i = next(i for i in range(min(len(log), len(first_log)) + 1)
                         if i >= len(log) or i >= len(first_log) or log[i] != first_log[i])
                a = first_log[i].rstrip() if i < len(first_log) else "(end)"
                b = log[i].rstrip() if i < len(log) else "(end)"
                raise Failure("the logs of %s and %s part at line %d:\n  %s\n  %s" % (first_name, other_name, i + 1,
                                                                                     a, b))
        other = other_renderer(stage)
        if other:
            check_other_renderer(program, stage, name, os.path.join(root, other), first_name, first_shots, other)
    except (Failure, make_e2e_disc.FixtureError) as e:
        return stage_ended(name, root, keep, e)
    return stage_ended(name, root, keep)


def run_stage_on_server(program, name, keep):
    """The stage, run once more on a new X server where the invocation's own
    did not answer when a program was to start (not the program's fault);
    a second server that does not answer fails it."""
    try:
        return run_stage(program, name, keep)
    except ServerDown as e:
        print("%s: %s; running it once more on a new X server" % (name, e))
    try:
        restart_server()
        return run_stage(program, name, keep)
    except (ServerDown, Failure) as e:
        print("FAIL %s: %s" % (name, e))
        return False
