"""Running the program: the discs and card files built beforehand
(--prepare, --files), the X server of an invocation, the settings and files
a stage puts in its run folder (cards, an SD card, a texture pack, a release
to update to, the Korean patch), the watch over a run's frames, one run of a
stage and its follow-up run."""
import atexit
import os
import resource
import shutil
import struct
import subprocess
import sys
import tempfile
import time

import make_e2e_disc

from .base import CARD_A, CARD_BEFORE_THEN, CARD_NAMES, Failure, SETTINGS, SOURCE, STAGES, TOWN_CARD_NAME
from .cards import CARD_B, SD_IMAGE, sd_tool
from .lines import check_log
from .logs import new_lines

RUN_TIMEOUT = 480  # seconds for one run of the sanitized program (the menu stage is long)
# Seconds a run may go without a game frame before it is taken as hung and
# fails with its threads' stacks. The program counts its game frames in
# FRAME_FILE (named by PC_FRAME_FILE), not in anything a wait for the next
# retrace also feeds: such a wait renders a frame of sound and presents the
# window, so the sound dump grows while the game stands still.
NO_FRAME_LIMIT = 60
FRAME_FILE = "game_frames.txt"

# The HD texture pack put in a run's texture_pack folder where its stage
# asks ("packs"): one texture and a readme whose first line is the pack's
# title in the settings' list.
PACK_TITLE = "E2E test pack"


def png_8x4():
    """An 8 x 4 RGBA picture in PNG, as a pack's replacement texture."""
    import zlib

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes([200, 80, 40, 255]) * 8 for _ in range(4))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 4, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def write_texture_pack(folder):
    import zipfile
    packs = os.path.join(folder, "texture_pack")
    os.makedirs(packs, exist_ok=True)
    with zipfile.ZipFile(os.path.join(packs, "e2e_pack.zip"), "w") as z:
        z.writestr("readme.txt", PACK_TITLE + "\nmade for the end-to-end run\n")
        z.writestr("tex1_8x4_0123456789abcdef_1.png", png_8x4())


# ---- The Korean patch installer (the "ko_patch" stage) ----

KO_PATCH_ZIP = os.path.join("patch", "Pellavine-ivra-Korean-patch.zip")


def put_sd_card(stage, folder):
    """For a stage with an SD card ("sd_card": "writable" or "protected"):
    an empty 16 MB FAT16 image in the run folder, made read-only for a
    protected card, named by the run's settings."""
    kind = stage.get("sd_card")
    if not kind:
        return
    image = os.path.join(folder, SD_IMAGE)
    status, out = sd_tool("mkfs.fat", "-C", "-F", "16", "-i", "5d0c4a7e", image, "16384")
    if status != 0:
        raise Failure("mkfs.fat failed: %s" % out.strip())
    if kind == "protected":
        os.chmod(image, 0o444)
    with open(os.path.join(folder, "settings.ini"), "a", encoding="utf-8") as f:
        f.write("[Paths]\nsd_card_image = %s\n" % SD_IMAGE)


def put_card_b(stage, folder):
    """Copies the stage's "card_b" town file into card slot B."""
    if not stage.get("card_b"):
        return
    card = os.path.join(folder, CARD_B)
    os.makedirs(card, exist_ok=True)
    shutil.copyfile(os.path.join(card_files(), stage["card_b"]), os.path.join(card, TOWN_CARD_NAME))


def wait_for_line(proc, out_path, text, offset, deadline):
    """Polls the output until a line equal to `text` shows: (the time it was
    seen, the new offset), or (None, offset) when the program ended first. A
    run that shows no frame for NO_FRAME_LIMIT seconds fails with its
    threads (FrameWatch)."""
    watch = FrameWatch(os.path.dirname(out_path), "the run in %s" % os.path.dirname(out_path))
    while time.monotonic() < deadline:
        lines, offset = new_lines(out_path, offset)
        if any(line.rstrip("\n") == text for line in lines):
            return time.monotonic(), offset
        if proc.poll() is not None:
            return None, offset
        watch.check(proc)
        time.sleep(0.001)
    raise Failure("%r did not come within %d s (%s)" % (text, RUN_TIMEOUT, out_path))


def kill_group(proc):
    try:
        os.killpg(proc.pid, 9)
    except OSError:
        proc.kill()
    proc.wait()


_runtime_dir = None


def runtime_dir():
    """A private runtime folder for runs started without one: the window and
    sound libraries then find it instead of printing a complaint to the log
    at times of their own, which would make two runs' logs differ."""
    global _runtime_dir
    if _runtime_dir is None:
        _runtime_dir = tempfile.mkdtemp(prefix="pi-e2e-runtime-")
        os.chmod(_runtime_dir, 0o700)
        atexit.register(shutil.rmtree, _runtime_dir, True)
    return _runtime_dir


_card_files = None
# The folder of the discs and card files built beforehand for the program
# under test (--files; prepare_files), or None: each invocation builds its
# own.
_files = None
FILES_STAMP = "program.txt"


def use_prepared_files(folder):
    """The stages of this invocation read their discs and card files from
    the folder (--files) instead of building their own."""
    global _files
    _files = folder


def program_stamp(program):
    """What the files of the folder were built for: the program's path, size
    and time of change. Files of another build have other addresses."""
    st = os.stat(program)
    return "%s %d %d\n" % (os.path.abspath(program), st.st_size, st.st_mtime_ns)


def prepared_for(program, folder):
    """Whether the folder holds files built beforehand for this program."""
    try:
        with open(os.path.join(folder, FILES_STAMP), encoding="utf-8") as f:
            return f.read() == program_stamp(program)
    except OSError:
        return False


def disc_paths(folder, variant):
    name = os.path.join(folder, "disc-%s" % (variant or "plain"))
    return name + ".iso", name + ".relmap"


def write_card_files(folder):
    done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "make_card_fixture.py"), folder],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("make_card_fixture.py failed: %s" % done.stderr.strip())


def replace_whole(path, data):
    """Writes the file under a name of its own beside it and puts it in the
    path's place at once: a stage of another test run reading the folder
    meanwhile reads the old file or the new one, never half of one."""
    fd, part = tempfile.mkstemp(prefix=".%s." % os.path.basename(path), dir=os.path.dirname(path) or ".")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(part, path)
    except BaseException:
        if os.path.exists(part):
            os.remove(part)
        raise


def prepare_files(program, folder):
    """Builds every stage's disc and relocation map and the card files into
    the folder, once for a whole test run instead of once a stage; the
    stamp, written last, names the program they were built for. Test runs
    that share a build folder may prepare it at the same time (each ctest
    run of a stage sets the folder up): every file is replaced whole, so
    none of them reads a file another is writing."""
    os.makedirs(folder, exist_ok=True)
    stamp = os.path.join(folder, FILES_STAMP)
    if os.path.exists(stamp) and not prepared_for(program, folder):
        os.remove(stamp)
    variants = {stage.get("disc") or "" for stage in STAGES.values()}
    variants |= {one.get("disc") or "" for stage in STAGES.values() for one in stage.get("instances", {}).values()}
    for variant in sorted(variants):
        iso, relmap = make_e2e_disc.build(program, variant=variant or None)
        for path, data in zip(disc_paths(folder, variant), (iso, relmap)):
            replace_whole(path, data)
    cards = os.path.join(folder, "cards")
    os.makedirs(cards, exist_ok=True)
    made = tempfile.mkdtemp(prefix=".cards.", dir=folder)
    try:
        write_card_files(made)
        for root, dirs, names in os.walk(made):
            target = os.path.join(cards, os.path.relpath(root, made))
            os.makedirs(target, exist_ok=True)
            for name in names:
                os.replace(os.path.join(root, name), os.path.join(target, name))
    finally:
        shutil.rmtree(made, ignore_errors=True)
    replace_whole(stamp, program_stamp(program).encode("utf-8"))


def card_files():
    """The folder of the card tool's files, written once per invocation
    where they were not built beforehand."""
    global _card_files
    if _card_files is None and _files is not None:
        _card_files = os.path.join(_files, "cards")
    if _card_files is None:
        folder = tempfile.mkdtemp(prefix="pi-e2e-cards-")
        atexit.register(shutil.rmtree, folder, True)
        write_card_files(folder)
        _card_files = folder
    return _card_files


def put_cards(names, folder):
    """Copies the named card files into the run folder's card slot A."""
    card = os.path.join(folder, CARD_A)
    os.makedirs(card, exist_ok=True)
    for name in names:
        source = os.path.join(card_files(), name)
        if os.path.isdir(source):
            for entry in sorted(os.listdir(source)):
                shutil.copyfile(os.path.join(source, entry), os.path.join(card, entry))
        elif os.path.isfile(source):
            shutil.copyfile(source, os.path.join(card, CARD_NAMES.get(name, TOWN_CARD_NAME)))
        else:
            raise Failure("make_card_fixture.py wrote no %s" % name)


# The discovery port of this harness's runs (PC_MP_LAN_PORT): rooms are looked
# for and answered on it alone, so that two harnesses on one machine (ctest's
# stages side by side, another checkout) never see each other's rooms. Room
# ids come from the system's random source, so no two runs share one.
_lan_port = []


def lan_port():
    if not _lan_port:
        _lan_port.append(free_udp_port())
    return _lan_port[0]


def program_env():
    env = dict(os.environ)
    env["PC_MP_LAN_PORT"] = str(lan_port())
    env["PC_FRAME_FILE"] = FRAME_FILE
    if not os.path.isdir(env.get("XDG_RUNTIME_DIR", "")):
        env["XDG_RUNTIME_DIR"] = runtime_dir()
    env.update({"TZ": "UTC", "SDL_AUDIODRIVER": "dummy", "LIBGL_ALWAYS_SOFTWARE": "1",
                # Graphics and sound drivers keep allocations at exit that
                # name no owner; the modules' own tests keep the leak check.
                # The software renderer allocates and frees megabytes a
                # frame: behind the default 256 MB quarantine every frame
                # takes fresh pages from the system (about a third of a
                # drawn run's time). 32 MB still holds many frames' frees
                # back from reuse, so a use after free stays caught.
                "ASAN_OPTIONS": "detect_leaks=0:quarantine_size_mb=32"})
    return env


XVFB_ARGS = ["xvfb-run", "-a", "-s", "-screen 0 1280x1344x24"]


def has_display():
    return bool(os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))


def display_prefix():
    """What a run is started under: nothing where there is a display (the
    harness's own server gives it one for all its runs, once that server
    answers), else a server of its own."""
    if _own_server:
        wait_for_own_server()
    if has_display():
        return []
    if shutil.which("xvfb-run"):
        return XVFB_ARGS
    raise Failure("no display and no xvfb-run")


def xauth_entry(cookie):
    """One record of an X authority file: the MIT cookie for any host and any
    display number (family "wild", no address, no number)."""
    def counted(data):
        return struct.pack(">H", len(data)) + data
    return struct.pack(">H", 0xFFFF) + counted(b"") + counted(b"") + counted(b"MIT-MAGIC-COOKIE-1") + counted(cookie)


def die_with_parent():
    """In the server's process before it starts: it ends with the harness,
    also where the harness is killed (a test's time limit)."""
    try:
        import ctypes
        import signal
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


# Seconds the invocation's own X server may take to answer a connection
# before a program is started on it; one that does not is taken as not come
# up (ServerDown).
SERVER_ANSWER_LIMIT = 30
X_OPENING = bytes([0x6C, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0])


class ServerDown(Exception):
    """The invocation's own X server did not answer: the stage is run once
    more on a new one (stage_run.run_stage_on_server). Not a Failure, so a
    stage's own runner lets it through."""


def x_socket_answers(address, timeout):
    """Whether the X server on the Unix socket (a path, or a name starting
    with a zero byte for the abstract namespace) replies to a connection's
    opening within `timeout` seconds: with its setup or a refusal, either
    tells it is serving. None where nothing listens there."""
    import socket
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.settimeout(timeout)
        try:
            s.connect(address)
        except socket.timeout:
            return False
        except OSError:
            return None
        try:
            s.sendall(X_OPENING)
            s.recv(1)
        except socket.timeout:
            return False
        except OSError:
            pass
        return True


def x_display_answers(display, timeout):
    """Whether the local display (":N") answers within `timeout` seconds, over
    its abstract socket or its socket file, as a client connects."""
    number = display.lstrip(":").split(".")[0]
    path = "/tmp/.X11-unix/X%s" % number
    deadline = time.monotonic() + timeout
    for address in ("\0" + path, path):
        answer = x_socket_answers(address, max(0.1, deadline - time.monotonic()))
        if answer is not None:
            return answer
    return False


# The invocation's own X server: {"server": its process, "display": ":N"},
# empty where the runs use a display of the caller's.
_own_server = {}


def wait_for_own_server():
    """Waits until the invocation's own server answers (SERVER_ANSWER_LIMIT)
    before a program connects to it; ServerDown where it does not."""
    server, display = _own_server["server"], _own_server["display"]
    deadline = time.monotonic() + SERVER_ANSWER_LIMIT
    while True:
        if server.poll() is not None:
            raise ServerDown("the X server %s ended (status %d)" % (display, server.returncode))
        left = deadline - time.monotonic()
        if left <= 0:
            raise ServerDown("the X server %s did not answer within %d s" % (display, SERVER_ANSWER_LIMIT))
        if x_display_answers(display, min(left, 5)):
            return
        time.sleep(0.2)


def restart_server():
    """A new X server for the runs in place of the one that did not answer."""
    old = _own_server.get("server")
    _own_server.clear()
    if old is not None:
        stop_server(old)
    if not start_one_server(False):
        raise Failure("no X server could be started again")


def start_one_server(on_display):
    """Starts an X server (Xvfb) for all the runs of this invocation, and
    points DISPLAY and XAUTHORITY at it; False where the runs are to show on
    the display there is (`on_display`) or there is no Xvfb. A server of the
    invocation's own also where the test suite runs under one display: the
    pointer and the input focus are the server's, and a stage running beside
    this one would move them under its clicks. The runs of a stage
    go one after another and each leaves the server as it found it, so they
    can share it. The server names its display as soon as it takes
    connections (-displayfd, which also picks a free number safely beside
    other servers starting); xvfb-run would add seconds of its own to every
    stage. Only clients with the cookie written here may connect."""
    if (on_display and has_display()) or not shutil.which("Xvfb"):
        return False
    folder = tempfile.mkdtemp(prefix="pi-e2e-x-")
    atexit.register(shutil.rmtree, folder, True)
    auth = os.path.join(folder, "Xauthority")
    with open(os.open(auth, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "wb") as f:
        f.write(xauth_entry(os.urandom(16)))
    read, write = os.pipe()
    with open(os.path.join(folder, "Xvfb.log"), "wb") as log:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1344x24", "-nolisten",
                                   "tcp", "-auth", auth], pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=log,
                                  stderr=log, preexec_fn=die_with_parent)
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as f:
        while not number.endswith(b"\n"):
            chunk = f.read1(16)
            if not chunk:
                break
            number += chunk
    if not number.strip().isdigit():
        server.kill()
        server.wait()
        with open(os.path.join(folder, "Xvfb.log"), encoding="utf-8", errors="replace") as f:
            raise Failure("Xvfb did not start: %s" % f.read().strip()[-500:])
    atexit.register(stop_server, server)
    os.environ["DISPLAY"] = ":" + number.strip().decode()
    os.environ["XAUTHORITY"] = auth
    _own_server.update(server=server, display=os.environ["DISPLAY"])
    return True


def stop_server(server):
    if server.poll() is not None:
        return
    server.terminate()
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


# ---- The updater's release server (the "update" stage) ----
#
# A release of the program under test, made and signed for each run by
# tools/make_update_fixture.py and served on 127.0.0.1 at a free port; the
# run's settings name its feed and its key. The stage runs a copy of the
# program in its run folder, where the updater writes.

_release_root = None
_release_port = None


def release_server():
    """The root folder the release server serves and its port, started once
    for the invocation and stopped at its end."""
    global _release_root, _release_port
    if _release_port is None:
        _release_root = tempfile.mkdtemp(prefix="pi-e2e-release-")
        atexit.register(shutil.rmtree, _release_root, True)
        port_file = os.path.join(_release_root, "port")
        server = subprocess.Popen([sys.executable, os.path.join(SOURCE, "tools", "make_update_fixture.py"), "serve",
                                   _release_root, "--port-file", port_file], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        atexit.register(stop_server, server)
        deadline = time.monotonic() + 60
        while not os.path.exists(port_file):
            if server.poll() is not None or time.monotonic() > deadline:
                raise Failure("the release server did not start")
            time.sleep(0.1)
        with open(port_file, encoding="utf-8") as f:
            _release_port = int(f.read())
    return _release_root, _release_port


def stage_program(program, stage, folder):
    """The program a run of the stage starts: its copy in the run folder for
    a stage that updates it ("own_program"), else the program under test."""
    if not stage.get("own_program"):
        return program
    return os.path.join(folder, "PellavineIvra")


def put_release(program, stage, folder):
    """For a stage with a release ("release": the fixture tool's options):
    copies the program and its fonts into the run folder, makes the release
    (the same program and relocation map as v9.9.9) and points
    the run's settings at its feed and key."""
    if "release" not in stage:
        return
    shutil.copy2(program, os.path.join(folder, "PellavineIvra"))
    shutil.copytree(os.path.join(os.path.dirname(program), "fonts"), os.path.join(folder, "fonts"))
    root, port = release_server()
    name = "%s-%s" % (os.path.basename(os.path.dirname(folder)), os.path.basename(folder))
    options = ["--file", "PellavineIvra=" + program,
               "--file", "PellavineIvra.relmap=" + os.path.join(folder, "PellavineIvra.relmap")] + stage["release"]
    done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "make_update_fixture.py"), "release",
                           os.path.join(root, name)] + options, capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("make_update_fixture.py failed: %s" % done.stderr.strip())
    with open(os.path.join(root, name, "key.pub"), encoding="utf-8") as f:
        key = f.read().strip()
    with open(os.path.join(folder, "settings.ini"), "a", encoding="utf-8") as f:
        f.write("[Update]\nupdate_feed = http://127.0.0.1:%d/%s/feed.json\nupdate_key = %s\n" % (port, name, key))


def put_ko_patch(stage, folder):
    """For a stage with the Korean patch ("ko_patch"): marks the run's disc
    as the edition the patch is made for and puts the patch zip, made from
    it, into the run folder's "patch/"."""
    if not stage.get("ko_patch"):
        return
    iso = os.path.join(folder, "rom", "e2e.iso")
    done = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "make_ko_patch_fixture.py"), iso, iso,
                           os.path.join(folder, KO_PATCH_ZIP)], capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("make_ko_patch_fixture.py failed: %s" % done.stderr.strip())


_discs = {}


def disc_for(program, variant):
    """(disc image, relocation map) of the variant for the program, built
    once per invocation: every run of a stage reads the same bytes."""
    key = (program, variant)
    if key not in _discs:
        if _files is not None and all(os.path.exists(p) for p in disc_paths(_files, variant)):
            built = []
            for path in disc_paths(_files, variant):
                with open(path, "rb") as f:
                    built.append(f.read())
            _discs[key] = tuple(built)
        else:
            _discs[key] = make_e2e_disc.build(program, variant=variant)
    return _discs[key]


def compared_part(path, data):
    """What two runs' copies of a compared file must agree in: all of it,
    but for the settings file's choice of shader programs, which the harness
    writes for each run ("uber")."""
    if path != "settings.ini":
        return data
    return b"".join(line for line in data.splitlines(True) if not line.startswith(b"specialized_shaders ="))


# The renderer every run of this invocation draws with (run_e2e.py
# --renderer): "opengl", the program's default, or "vulkan".
RENDERER = "opengl"


def renderer_args(renderer=None):
    """The program's options for a run drawn by `renderer` (RENDERER where
    None): none for OpenGL, which the settings the harness writes choose."""
    renderer = renderer or RENDERER
    return [] if renderer == "opengl" else ["--renderer", renderer]


def draws_uber_only(stage, fast):
    """Whether the run draws with the uber program only: the fast run of a
    stage that asks for it ("uber")."""
    return bool(stage.get("uber")) and fast


# What each renderer prints once its programs are ready: the line's start
# and what follows it where the run draws with specialised programs
# (pipelines) or with the uber program only. Vulkan's line names its
# device between the two.
SHADER_LINES = {
    "opengl": ("[PC/TEV] GX shader: uber program ready", "; specialized programs %s"),
    "vulkan": ("[PC/Vulkan] ", ", specialized pipelines %s"),
}


def check_shader_mode(stage, fast, out_lines, run_name, renderer=None):
    """The run started the renderer it was to draw with (`renderer`,
    RENDERER where None), and drew with the programs its settings chose:
    only the uber program in the fast run of a stage that asks for it,
    specialised programs otherwise (the same pictures from both are then the
    proof that they agree)."""
    renderer = renderer or RENDERER
    start, mode = SHADER_LINES[renderer]
    wanted = mode % ("off" if draws_uber_only(stage, fast) else "on")
    ready = [line for line in out_lines if line.startswith(start) and (mode % "") in line]
    if not ready:
        raise Failure("%s never reported its shader programs (%s)" % (run_name, renderer))
    for line in ready:
        if renderer == "opengl" and not line.startswith(start + wanted):
            raise Failure("%s drew with the wrong programs: %s" % (run_name, line.strip()))
        if renderer != "opengl" and wanted not in line:
            raise Failure("%s drew with the wrong programs: %s" % (run_name, line.strip()))


def disc_file_places(iso):
    """{path: (offset, size)} of the files in the disc image's file table."""
    fst = struct.unpack_from(">I", iso, 0x424)[0]
    count = struct.unpack_from(">I", iso, fst + 8)[0]
    names = fst + 12 * count
    places, folders = {}, [(count, "")]
    for i in range(1, count):
        while folders[-1][0] <= i:
            folders.pop()
        word0, word1, word2 = struct.unpack_from(">III", iso, fst + 12 * i)
        start = names + (word0 & 0xFFFFFF)
        name = iso[start:iso.index(b"\0", start)].decode("ascii")
        path = folders[-1][1] + name
        if word0 >> 24:
            folders.append((word2, path + "/"))
        else:
            places[path] = (word1, word2)
    return places


def damaged_disc(iso, files):
    """The image with the first bytes of each named file turned to garbage
    (damaged sectors: the file is there, its bytes are not what they were)."""
    if not files:
        return iso
    data = bytearray(iso)
    places = disc_file_places(iso)
    for path in files:
        offset, size = places[path]
        for i in range(offset, offset + min(size, 2048)):
            data[i] ^= 0xA5
    return bytes(data)


def run_once(program, stage, folder, fast, renderer=None):
    """One run in its own folder, drawn by `renderer` (RENDERER where None);
    returns its log lines (standard output then standard error)."""
    os.makedirs(os.path.join(folder, "rom"))
    iso, relmap = disc_for(program, stage.get("disc"))
    iso = damaged_disc(iso, stage.get("damaged_files", ()))
    with open(os.path.join(folder, "rom", "e2e.iso"), "wb") as f:
        f.write(iso)
    with open(os.path.join(folder, "PellavineIvra.relmap"), "wb") as f:
        f.write(relmap)
    with open(os.path.join(folder, "settings.ini"), "w", encoding="utf-8") as f:
        f.write(SETTINGS % (0 if draws_uber_only(stage, fast) else 1))
        f.write(stage.get("settings_lines", ""))
    put_cards(stage.get("card", []), folder)
    put_card_b(stage, folder)
    if stage.get("packs"):
        write_texture_pack(folder)
    put_release(program, stage, folder)
    put_ko_patch(stage, folder)
    put_sd_card(stage, folder)
    return start_program(stage_program(program, stage, folder), folder, stage["script"], stage["args"], fast,
                         "the fast run" if fast else "a run", read_only=stage.get("read_only_card", False),
                         renderer=renderer)


# Card A's folder made read-only for one run: a read-only bind mount seen by
# the program alone where the harness is the superuser (whom permissions do
# not stop), else the folder's own mode.
READ_ONLY_MOUNT = 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"'


def read_only_prefix(folder):
    if os.geteuid() == 0:
        if not shutil.which("unshare"):
            raise Failure("a read-only card needs unshare (util-linux)")
        return ["unshare", "--mount", "sh", "-c", READ_ONLY_MOUNT, "sh", CARD_A]
    os.chmod(os.path.join(folder, CARD_A), 0o555)
    return []


# The runs of a stage: (label, whether it runs with --script-fast). The fast
# run is the second run of the whole script: the same game logic, display
# lists and sound from the same inputs, but with other frame times and
# without drawing the frames it takes no picture of, so the two agree only
# when neither the clock, the drawing nor anything else that is not the
# script's changes what a run logs, saves or shows. A second normal run
# would differ from the first only in its timing, which the fast run moves
# far more.
RUNS = (("first", False), ("fast", True))

# (wall-clock seconds, processor seconds) of each run of the stage under way,
# printed with its result: where a stage's time goes, run by run.
run_times = []


def cpu_of_children():
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime


def stage_ended(name, root, keep, error=None):
    """Says how a stage ended and how long its runs took; the runs' folders
    stay for a failed stage or with --keep. True when it passed."""
    if error is not None:
        print("FAIL %s: %s\n(the runs are kept in %s)" % (name, error, root))
    elif keep:
        print("ok %s (kept in %s)" % (name, root))
    else:
        shutil.rmtree(root, ignore_errors=True)
        print("ok %s" % name)
    print("  runs: %s" % times_of_runs())
    return error is None


def times_of_runs():
    return ", ".join("%.1f s (%.1f s CPU)" % t for t in run_times)


def start_program(program, folder, script, extra_args, fast, name, logs=("out.txt", "err.txt"), read_only=False,
                  renderer=None):
    """Runs the program in the folder with the script (copied there) and
    returns its log lines, kept in the two files `logs`; with read_only,
    card A's folder cannot be written during the run. It draws with
    `renderer` (RENDERER where None)."""
    shutil.copy(script, os.path.join(folder, os.path.basename(script)))
    args = [program, "--deterministic", "--verbose", "--no-framelimit", "--input-script", os.path.basename(script),
            "--audio-dump", "run.wav"]
    args += renderer_args(renderer) + extra_args
    if fast:
        args.append("--script-fast")
    out_path, err_path = (os.path.join(folder, log) for log in logs)
    started, used = time.monotonic(), cpu_of_children()
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        wrap = read_only_prefix(folder) if read_only else []
        proc = subprocess.Popen(display_prefix() + wrap + args, cwd=folder, env=program_env(), stdout=out,
                                stderr=err)
        try:
            status = wait_watched(proc, folder, name)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not end within %d s (%s)" % (name, RUN_TIMEOUT, folder))
        finally:
            end_run(proc)
            if read_only and os.geteuid() != 0:
                os.chmod(os.path.join(folder, CARD_A), 0o755)
    run_times.append((time.monotonic() - started, cpu_of_children() - used))
    with open(out_path, encoding="utf-8", errors="replace") as out, \
            open(err_path, encoding="utf-8", errors="replace") as err:
        out_lines, err_lines = out.readlines(), err.readlines()
    tail = "".join((out_lines + err_lines)[-20:])
    if status != 0:
        raise Failure("%s exited with %d (%s); its last lines:\n%s" % (name, status, folder, tail))
    return out_lines, err_lines


def thread_stacks(pid):
    """Every thread of a running program: its name and kernel wait, and, where
    gdb is there to ask, its stack."""
    out = []
    try:
        tasks = sorted(os.listdir("/proc/%d/task" % pid), key=int)
    except OSError:
        tasks = []
    for tid in tasks:
        def read(name):
            try:
                with open("/proc/%d/task/%s/%s" % (pid, tid, name), encoding="utf-8", errors="replace") as f:
                    return f.read().strip()
            except OSError:
                return "?"
        out.append("thread %s (%s), waiting in %s" % (tid, read("comm"), read("wchan")))
    if shutil.which("gdb"):
        try:
            done = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "set pagination off",
                                   "-ex", "thread apply all bt"], capture_output=True, text=True, timeout=120,
                                  stdin=subprocess.DEVNULL)
            out.append(done.stdout.strip() or done.stderr.strip())
        except subprocess.TimeoutExpired:
            out.append("gdb did not answer within 120 s")
    else:
        out.append("(no gdb to print the stacks)")
    return "\n".join(out)


class FrameWatch:
    """Watches a run's game frames by the count the program keeps in
    FRAME_FILE: a run whose count has not moved for NO_FRAME_LIMIT seconds
    is hung, whatever else it still writes."""

    def __init__(self, folder, name):
        self.path = os.path.join(folder, FRAME_FILE)
        self.name = name
        self.count = None
        self.since = time.monotonic()

    def check(self, proc):
        try:
            with open(self.path, "rb") as f:
                count = f.read(64)
        except OSError:
            count = None
        now = time.monotonic()
        if count != self.count:
            self.count, self.since = count, now
        elif now - self.since > NO_FRAME_LIMIT and proc.poll() is None:
            stacks = thread_stacks(proc.pid)
            end_run(proc)
            raise Failure("%s showed no frame for %d s (%s); its threads:\n%s" % (
                self.name, NO_FRAME_LIMIT, os.path.dirname(self.path), stacks))


def end_run(proc):
    if proc.poll() is None:
        proc.kill()
        proc.wait()


def wait_watched(proc, folder, name, timeout=None):
    """Waits for a run's end as subprocess.run would, failing it when it
    shows no frame for NO_FRAME_LIMIT seconds (FrameWatch)."""
    watch = FrameWatch(folder, name)
    deadline = time.monotonic() + (RUN_TIMEOUT if timeout is None else timeout)
    while True:
        try:
            return proc.wait(timeout=1)
        except subprocess.TimeoutExpired:
            pass
        watch.check(proc)
        if time.monotonic() > deadline:
            end_run(proc)
            raise subprocess.TimeoutExpired(proc.args, RUN_TIMEOUT)


def run_then(program, stage, folder, fast, before):
    """The stage's follow-up run ("then": its script, the lines its log must
    show in order, its check, and what it changes in the folder before it
    starts) on the run folder the run before it left:
    the same disc, settings and cards as that run wrote them (card A as it
    was is kept in CARD_BEFORE_THEN). Its log goes to then_out.txt and
    then_err.txt; the check is given the first run's
    log lines, the follow-up's and the folder. Returns the follow-up's log
    lines (standard output, then standard error)."""
    then = stage["then"]
    name = "%s, its follow-up" % before
    card = os.path.join(folder, CARD_A)
    kept = os.path.join(folder, CARD_BEFORE_THEN)
    shutil.rmtree(kept, ignore_errors=True)
    if os.path.isdir(card):
        shutil.copytree(card, kept)
    # What the follow-up changes in the folder first ("before": a function
    # of the folder), such as a card slot made unusable.
    if then.get("before"):
        then["before"](folder)
    out_lines, err_lines = start_program(stage_program(program, stage, folder), folder, then["script"],
                                         then.get("args", stage["args"]), fast, name,
                                         ("then_out.txt", "then_err.txt"))
    check_log(then, out_lines, err_lines, name)
    return out_lines, err_lines


# A UDP port no other program holds at the moment: an instance's own port,
# and the discovery port of this harness's runs.
def free_udp_port():
    import socket
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("0.0.0.0", 0))
        return s.getsockname()[1]
