"""Readers of the program's log lines: the player's and the buildings'
places by frame, the scenes entered, the pockets, the wallets and the item
layer's dumps."""
from .base import Failure


def player_positions(lines):
    """frame -> (x, z, facing) of the [POS] player lines."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) >= 11 and p[0] == "[POS]" and p[3] == "player":
            out[int(p[2])] = (float(p[6]), float(p[8]), int(p[10], 16))
    return out


def scenes_at(lines):
    """frame -> scene number of the [POS] scene lines."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) == 5 and p[0] == "[POS]" and p[3] == "scene":
            out[int(p[2])] = int(p[4])
    return out


def structure_positions(lines):
    """frame -> {item: (x, z)} of the [POS] structure lines."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) >= 9 and p[0] == "[POS]" and p[3] == "structure":
            out.setdefault(int(p[2]), {})[int(p[4], 16)] = (float(p[6]), float(p[8]))
    return out


def pos_records(lines, frame):
    """What the [POS] listing of that frame says of the town's records: the
    villagers' house lines, the house line (loan, wallet), the pockets and
    the first job's line with its count of villagers who know the player;
    each line without its frame."""
    kinds = ("home", "house", "pockets", "first")
    out = []
    for line in lines:
        p = line.split()
        if len(p) > 3 and p[0] == "[POS]" and p[2] == str(frame) and p[3] in kinds:
            out.append(" ".join(p[3:]))
    return out


def pockets_at(lines):
    """frame -> the 15 pocket items of the [POS] pockets lines."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) == 19 and p[0] == "[POS]" and p[3] == "pockets":
            out[int(p[2])] = p[4:]
    return out


def fg_dumps(lines):
    """The item-layer dumps in order, each a list of its rows."""
    dumps, rows = [], []
    for line in lines:
        if line.startswith("[INPUT] fg z "):
            rows.append(line.rstrip("\n"))
            if len(rows) == 7:
                dumps.append(rows)
                rows = []
    return dumps


def fg_row(dump, z, x):
    """The item of the dump's unit at (x, z), as its four hex digits."""
    for row in dump:
        head, items = row.split(":", 1)
        if int(head.split()[-1]) == z:
            first = int(items.split("x from")[1].strip(" )"))
            return items.split()[(x - first) // 40]
    raise Failure("no row z %d in %s" % (z, dump))


def wallets_at(lines):
    """frame -> the wallet of the [POS] wallet lines."""
    out = {}
    for line in lines:
        p = line.split()
        if len(p) == 5 and p[0] == "[POS]" and p[3] == "wallet":
            out[int(p[2])] = int(p[4])
    return out


def new_lines(path, offset):
    """The whole lines the file gained past `offset`, and the new offset."""
    try:
        with open(path, "rb") as f:
            f.seek(offset)
            data = f.read()
    except OSError:
        return [], offset
    end = data.rfind(b"\n") + 1
    return data[:end].decode("utf-8", "replace").splitlines(True), offset + end
