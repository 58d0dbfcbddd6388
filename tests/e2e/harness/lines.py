"""The lines a stage waits for in a log, in order: the matchers the table
names them by (exact, ending, starting, the n-th of a kind), what no run may
print and what a disc must not lack, and the lines left out where two runs
of a script may differ."""
from .base import DATA_WARNINGS, FORBIDDEN, Failure, quit_frame


def check_data_warnings(stage, out_lines, err_lines, name):
    """No line of the run says the disc lacked what the game read, but the
    stage's known ones."""
    known = stage.get("known_warnings", [])
    for line in out_lines + err_lines:
        if any(w in line for w in DATA_WARNINGS) and not any(k in line for k in known):
            raise Failure("%s printed a missing-data warning: %r" % (name, line.rstrip()))


def differs_between_runs(line):
    """Lines left out of the comparison of two runs' logs: those carrying
    wall-clock figures, and the boot's reports of a code address and of the
    sound heap's address, which move with the addresses the program is
    loaded at and allocates from; and the autosave's note that it waits,
    which its wall-clock timer prints; and the report of the shader
    programs a run starts with (whether it draws with specialised programs,
    and how many a follow-up run found in the cache of the run before it,
    which drew as much as its mode drew; Vulkan's start line and count of
    pipelines queued from the cache likewise); and the multiplayer's port and
    room code, which name the machine's address and the port it could bind."""
    return (line.startswith("[VI]") or "FPS" in line or line.startswith("[STUTTER]")
            or line.startswith("[AUTOSAVE] waiting for a quiet moment")
            or (line.startswith("[TexturePack]") and line.rstrip().endswith(" ms)"))
            or (line.startswith("[PC/TEV]") and line.rstrip().endswith(" ms compiling"))
            or line.startswith("[PC/TEV] GX shader: uber program ready")
            or (line.startswith("[PC/Vulkan] ") and ", specialized pipelines " in line)
            or (line.startswith("[PC/Vulkan] ") and line.rstrip().endswith(" pipelines of earlier runs queued"))
            or line.startswith("ホットスタート(") or line.startswith("AUDIOHEAP SET ADDR")
            or line.startswith("[MP] UDP port ") or line.startswith("[MP] hosting on port "))


# ---- stages -----------------------------------------------------------------

def loaded_all_assets(line):
    prefix = "[PC] loaded "
    if not line.startswith(prefix) or "data objects from the disc (" not in line:
        return False
    counts = line.rsplit("(", 1)[1].rstrip(")\n").split()
    return len(counts) == 4 and counts[1] == "of" and counts[0] == counts[2] and counts[3] == "assets"


def exact(text):
    return (text, lambda line: line.rstrip("\n") == text)


def ending(text):
    return (text, lambda line: line.rstrip("\n").endswith(text))


class NthLine:
    """A signal's line test that holds only on the n-th line passing
    test (counted per run): a line a program prints more than once."""

    def __init__(self, n, test):
        self.n, self.test = n, test


def arrival_of(name):
    """The arrival line of a new game's player of that name in the town CE."""
    text = "[PC] arrival: player %s, sex 1, face " % name
    return (text + "<n>, town CE, file PellavineIvra_MURA",
            lambda line: line.startswith(text) and line.rstrip("\n").endswith(", town CE, file PellavineIvra_MURA"))


def starting(text, hex_digits):
    """A line of `text` followed by exactly that many hexadecimal digits."""
    def match(line):
        rest = line.rstrip("\n")
        if not rest.startswith(text):
            return False
        rest = rest[len(text):]
        return len(rest) == hex_digits and all(c in "0123456789ABCDEF" for c in rest)
    return (text + "<%d hex digits>" % hex_digits, match)


def line_edit_result(mode):
    """The line editor's report of the typed text: one typed code (not a
    space) and five spaces."""
    text = "[PC] submenu: line edit mode %d:" % mode
    def match(line):
        rest = line.rstrip("\n")
        if not rest.startswith(text):
            return False
        codes = rest[len(text):].split(" ")[1:]
        return len(codes) == 6 and codes[0] != "20" and codes[1:] == ["20"] * 5
    return (text + " <code> 20 20 20 20 20", match)


def check_log(stage, out_lines, err_lines, name):
    for line in out_lines + err_lines:
        for bad in FORBIDDEN:
            if bad in line:
                raise Failure("%s printed %r" % (name, line.rstrip()))
    check_data_warnings(stage, out_lines, err_lines, name)
    # A stage that quits through the pause menu names the line of that quit.
    quit_line = stage.get("quit_line") or "[INPUT] frame %d: quit" % quit_frame(stage["script"])
    if not any(line.rstrip("\n") == quit_line for line in out_lines):
        raise Failure("%s did not print %r" % (name, quit_line))
    # Each expected line after the one before it: a step that came too late
    # or too early for the script's frames is named here.
    position = 0
    previous = None
    for what, matches in stage["order"]:
        found = next((i for i in range(position, len(out_lines)) if matches(out_lines[i])), None)
        if found is None:
            if any(matches(line) for line in out_lines[:position]):
                raise Failure("%s: %r came before %r" % (name, what, previous))
            raise Failure("%s: %r never came" % (name, what))
        position = found + 1
        previous = what
