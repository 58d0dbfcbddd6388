"""Stages of several programs at once (multiplayer): each instance in a
folder of its own, started on ports of its own, the signals one sends the
other through the log, and the checks of every instance's run."""
import os
import re
import shutil
import subprocess
import tempfile
import time

import make_e2e_disc

from .base import Failure, SETTINGS, STAGES
from .cards import check_cards_settled
from .checks.gui import use_fonts_of
from .lines import NthLine, check_log, differs_between_runs
from .logs import new_lines
from .pictures import check_shots
from .running import (
    FrameWatch, RUNS, RUN_TIMEOUT, check_shader_mode, cpu_of_children, disc_for, display_prefix, draws_uber_only,
    free_udp_port, lan_port, program_env, put_cards, renderer_args, run_then, run_times, stage_ended)


# A stage with "instances" runs one program per entry at the same time, on
# the stage's one X server and on 127.0.0.1, each in a folder of its own with
# its own UDP port ("mp_port", free when the run starts). An instance is
# given like a stage (script, disc, card, settings_lines, order, shots); in
# its script "{port:NAME}" stands for the port of instance NAME. The programs
# wait for each other with "WAITFILE name": the stage's "signals" name, for
# a line one instance prints, the file then put into another's folder, and
# the files of an instance to keep as they are at that moment (into
# "kept/" of the run). Each run's logs (one per instance, the ports made
# "<port:NAME>") must agree between the normal and the fast run. The
# pictures need not: a room's code and its players' ping differ run by run.


def instance_script(instance, ports, folder):
    """The instance's script with the ports put in, written beside the run
    folder (the run copies it in)."""
    with open(instance["script"], encoding="utf-8") as f:
        text = f.read()
    for who, port in ports.items():
        text = text.replace("{port:%s}" % who, str(port))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, os.path.basename(instance["script"]))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def prepare_instance(program, instance, folder, fast, port):
    os.makedirs(os.path.join(folder, "rom"))
    iso, relmap = disc_for(program, instance.get("disc"))
    with open(os.path.join(folder, "rom", "e2e.iso"), "wb") as f:
        f.write(iso)
    with open(os.path.join(folder, "PellavineIvra.relmap"), "wb") as f:
        f.write(relmap)
    with open(os.path.join(folder, "settings.ini"), "w", encoding="utf-8") as f:
        f.write(SETTINGS % (0 if draws_uber_only(instance, fast) else 1))
        f.write("[Multiplayer]\nmp_port = %d\n" % port)
        f.write(instance.get("settings_lines", ""))
    put_cards(instance.get("card", []), folder)


def run_instances_once(program, stage, root, fast):
    """One run of every instance at once; returns {name: (out lines, err
    lines)}. A signal's file is put in place as soon as its line shows."""
    names = list(stage["instances"])
    ports = {}
    while len(set(ports.values())) < len(names) or lan_port() in ports.values():
        ports = {who: free_udp_port() for who in names}
    folders = {who: os.path.join(root, who) for who in names}
    procs, files = {}, {}
    started, used = time.monotonic(), cpu_of_children()
    try:
        for who in names:
            instance = stage["instances"][who]
            prepare_instance(program, instance, folders[who], fast, ports[who])
            script = instance_script(instance, ports, os.path.join(root, "scripts", who))
            shutil.copy(script, os.path.join(folders[who], os.path.basename(script)))
            args = [program, "--deterministic", "--verbose", "--no-framelimit", "--input-script",
                    os.path.basename(script), "--audio-dump", "run.wav"] + renderer_args() + instance.get("args", [])
            if fast:
                args.append("--script-fast")
            out = open(os.path.join(folders[who], "out.txt"), "wb")
            err = open(os.path.join(folders[who], "err.txt"), "wb")
            files[who] = (out, err)
            procs[who] = subprocess.Popen(display_prefix() + args, cwd=folders[who], env=program_env(), stdout=out,
                                          stderr=err, stdin=subprocess.DEVNULL)
        offsets = {who: 0 for who in names}
        pending = list(stage.get("signals", []))
        seen = {}
        watches = {who: FrameWatch(folders[who], "%s's run" % who) for who in names}
        deadline = time.monotonic() + RUN_TIMEOUT
        while True:
            for who in names:
                watches[who].check(procs[who])
                lines, offsets[who] = new_lines(os.path.join(folders[who], "out.txt"), offsets[who])
                for line in lines:
                    for signal in [sg for sg in pending if sg[0] == who and signal_line(sg, line, seen)]:
                        pending.remove(signal)
                        _, _, target, file_name = signal[:4]
                        for keeper, path in (signal[4] if len(signal) > 4 else []):
                            source = os.path.join(folders[keeper], path)
                            kept = os.path.join(root, "kept", keeper, path)
                            os.makedirs(os.path.dirname(kept), exist_ok=True)
                            if os.path.exists(source):
                                shutil.copyfile(source, kept)
                        with open(os.path.join(folders[target], file_name), "w", encoding="utf-8"):
                            pass
            if all(p.poll() is not None for p in procs.values()):
                break
            if time.monotonic() > deadline:
                raise Failure("the runs did not end within %d s (%s)" % (RUN_TIMEOUT, root))
            time.sleep(0.05)
    finally:
        for p in procs.values():
            if p.poll() is None:
                p.kill()
                p.wait()
        for out, err in files.values():
            out.close()
            err.close()
    run_times.append((time.monotonic() - started, cpu_of_children() - used))
    results = {}
    for who in names:
        with open(os.path.join(folders[who], "out.txt"), encoding="utf-8", errors="replace") as out, \
                open(os.path.join(folders[who], "err.txt"), encoding="utf-8", errors="replace") as err:
            out_lines, err_lines = out.readlines(), err.readlines()
        status = procs[who].returncode
        if status != 0:
            tail = "".join((out_lines + err_lines)[-20:])
            raise Failure("%s exited with %d (%s); its last lines:\n%s" % (who, status, folders[who], tail))
        results[who] = (out_lines, err_lines, ports)
    return results


def signal_line(signal, line, seen):
    """Whether the line sets the signal off; seen counts, per signal,
    the lines of an NthLine test so far (and keeps what a test reading
    several programs' lines has read in this run)."""
    test = signal[1]
    if hasattr(test, "read"):
        return test.read(signal[0], line, seen)
    if not isinstance(test, NthLine):
        return test(line)
    if not test.test(line):
        return False
    seen[id(signal)] = seen.get(id(signal), 0) + 1
    return seen[id(signal)] == test.n


# The lines a program prints as the others' packets come: the network's
# and the notices it shows of them.
NETWORK_LINES = ("[MP] ", "[GUI] ")


def check_instance_log(instance, out_lines, err_lines, name):
    """check_log for one program of several: its network lines (expected
    lines named "[MP] ...") in their own order, the rest in theirs."""
    network = [line for line in out_lines if line.startswith(NETWORK_LINES)]
    rest = [line for line in out_lines if not line.startswith(NETWORK_LINES)]
    order = instance["order"]
    check_log(dict(instance, order=[o for o in order if not o[0].startswith("[MP]")]), rest, err_lines, name)
    check_log(dict(instance, order=[o for o in order if o[0].startswith("[MP]")]), network + rest, [], name)


def with_ports_named(line, ports):
    # A port is never negative: a value such as a camera's -32768 that
    # happens to equal this run's port keeps its digits, or the two runs'
    # logs would differ where the program printed the same line.
    for who, port in ports.items():
        line = re.sub(r"(?<![\d-])%d(?!\d)" % port, "<port:%s>" % who, line)
    return line


def run_instances_stage(program, name, keep):
    stage = STAGES[name]
    use_fonts_of(program)
    del run_times[:]
    root = tempfile.mkdtemp(prefix="pi-e2e-%s-" % name)
    logs = []
    try:
        for label, fast in RUNS:
            run_root = os.path.join(root, label)
            results = run_instances_once(program, stage, run_root, fast)
            run_log = {}
            for who, (out_lines, err_lines, ports) in results.items():
                instance = stage["instances"][who]
                folder = os.path.join(run_root, who)
                run_name = "%s %s run, %s" % (name, label, who)
                check_instance_log(instance, out_lines, err_lines, run_name)
                check_shader_mode(instance, fast, out_lines, run_name)
                check_cards_settled(folder, run_name)
                check_shots(instance, folder, run_name)
                for path in instance.get("gone", []):
                    if os.path.exists(os.path.join(folder, path)):
                        raise Failure("%s left %s" % (run_name, path))
                if "then" in instance:
                    # The second start of each program, one after the
                    # other, on the folder its first run left.
                    then_out, then_err = run_then(program, instance, folder, fast, run_name)
                    instance["then"]["check"](out_lines, then_out, folder, run_name)
                    check_shots(instance["then"], folder, run_name + ", its follow-up")
                    out_lines = out_lines + ["--- the follow-up run\n"] + then_out
                    err_lines = err_lines + ["--- the follow-up run\n"] + then_err
                # The network's lines come as the other program's packets
                # arrive, between this one's lines at frames of their own:
                # they agree in their own order, the rest in theirs.
                varies = tuple(stage.get("varies", ()))
                kept = [with_ports_named(line, ports) for line in out_lines + ["--- standard error\n"] + err_lines
                        if not differs_between_runs(line) and not (varies and line.startswith(varies))]
                run_log[who] = ([line for line in kept if not line.startswith(NETWORK_LINES)] +
                                ["--- the network\n"] + [line for line in kept if line.startswith(NETWORK_LINES)])
            if "check" in stage:
                stage["check"](run_root, "%s %s run" % (name, label))
            logs.append(("%s %s run" % (name, label), run_log))
        first_name, first = logs[0]
        # Programs sharing one town change each other's game as the
        # messages come: their logs agree only in the ordered lines and the
        # checks, which each run has passed.
        for other_name, other in logs[1:] if stage.get("compare_logs", True) else []:
            for who in first:
                a_log, b_log = first[who], other[who]
                if a_log != b_log:
                    i = next(i for i in range(min(len(a_log), len(b_log)) + 1)
                             if i >= len(a_log) or i >= len(b_log) or a_log[i] != b_log[i])
                    a = a_log[i].rstrip() if i < len(a_log) else "(end)"
                    b = b_log[i].rstrip() if i < len(b_log) else "(end)"
                    raise Failure("the logs of %s and %s part at line %d of %s:\n  %s\n  %s" % (
                        first_name, other_name, i + 1, who, a, b))
    except (Failure, make_e2e_disc.FixtureError) as e:
        return stage_ended(name, root, keep, e)
    return stage_ended(name, root, keep)
